// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/output_format.h"

#include <QFileInfo>

std::optional<ImageFormat> WrittenFormatOfSuffix(const QString& suffix, bool with_bmp) {
  ImageFormat format;
  // BMP is recognised but refused unless the caller opts in, so a .bmp input falls through to PNG
  // in OutputFormatFor.
  if (!FormatOfSuffix(suffix, &format) || (format == ImageFormat::kBmp && !with_bmp)) {
    return std::nullopt;
  }
  return format;
}

ImageFormat OutputFormatFor(const QString& input) {
  const QString suffix = QFileInfo(input).suffix();
  if (const std::optional<ImageFormat> own = WrittenFormatOfSuffix(suffix)) return *own;
  const QString lower = suffix.toLower();
  // Reached only by suffixes without a written format: photo.HEIC gives kJpeg, scan.bmp gives
  // kPng.
  const bool phone_photo = lower == QLatin1String("heic") || lower == QLatin1String("heif") ||
                           lower == QLatin1String("avif");
  return phone_photo ? ImageFormat::kJpeg : ImageFormat::kPng;
}
