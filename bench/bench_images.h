// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <optional>

/// The files the benchmarks work on.
struct BenchImages {
  QString small_jpeg;  ///< 1920 × 1080, quality 90
  QString large_jpeg;  ///< 6000 × 4000, quality 90
  QString logo_png;    ///< 256 × 256 with transparent surroundings
};

inline constexpr QSize kSmallSize{1920, 1080};
inline constexpr QSize kLargeSize{6000, 4000};

/// A photo-like picture: soft colour fields, shaded shapes and light sensor-like noise, so that
/// JPEG and PNG coders see the kind of content a camera gives them. Deterministic for a seed.
QImage MakePhotoLikeImage(const QSize& size, quint32 seed);

/// A 256 × 256 logo: an opaque shaded disc, a half-transparent ring and letters, transparent
/// around them.
QImage MakeLogoImage();

/// Writes the two JPEGs and the logo PNG into dir; nullopt when a file cannot be written.
std::optional<BenchImages> WriteBenchImages(const QString& dir);

/// WriteBenchImages into a temporary folder; when the folder or a file cannot be made, says so on
/// standard error, naming the benchmark, and gives nullopt.
std::optional<BenchImages> WriteBenchImagesOrSay(const QTemporaryDir& dir, const char* bench);

/// The image as a JPEG of this quality, in memory.
QByteArray EncodeJpeg(const QImage& image, int quality);
