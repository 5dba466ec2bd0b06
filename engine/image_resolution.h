// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArrayView>
#include <optional>

/// The unit of a resolution, numbered as a JFIF header numbers it.
enum class ResolutionUnit { kNone = 0, kInch = 1, kCentimetre = 2 };

/// The resolution an image file states: dots per inch or per centimetre, or with kNone only the
/// pixels' aspect ratio (JFIF's "1 × 1, no unit").
struct ImageResolution {
  ResolutionUnit unit = ResolutionUnit::kNone;
  double x = 1;
  double y = 1;

  bool operator==(const ImageResolution&) const = default;
};

/// Dots per metre along x and y, as QImage keeps them; 0 for kNone or a value that is not
/// positive.
int DotsPerMeterX(const ImageResolution& resolution);
int DotsPerMeterY(const ImageResolution& resolution);

/// The resolution of a PNG's pHYs chunk (dots per metre given as dots per inch, whole where
/// they are within 0.05 of it), from the start of the file up to its first image data; none
/// when it states none or is no PNG.
std::optional<ImageResolution> PngResolution(QByteArrayView png);
