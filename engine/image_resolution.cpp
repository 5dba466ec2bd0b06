// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/image_resolution.h"

#include <QtEndian>
#include <cmath>

namespace {

// Turns a stated resolution into whole dots per metre for either axis, and finds the resolution in
// a PNG by stepping from chunk to chunk. Bytes that do not fit give no resolution rather than an
// error. Both directions share one factor, so 144 dpi becomes 5669 per metre and reads back as
// 144.
constexpr double kMetresPerInch = 0.0254;

int DotsPerMeter(ResolutionUnit unit, double value) {
  // Written as a negation so that NaN is refused too; the upper bound keeps the result well within
  // int, at most about 39 million per metre for inches.
  if (!(value > 0) || value > 1e6) return 0;
  switch (unit) {
    case ResolutionUnit::kNone:
      return 0;
    case ResolutionUnit::kInch:
      return static_cast<int>(std::lround(value / kMetresPerInch));
    case ResolutionUnit::kCentimetre:
      return static_cast<int>(std::lround(value * 100));
  }
  return 0;
}

quint32 Big32(const char* bytes) { return qFromBigEndian<quint32>(bytes); }

}  // namespace

int DotsPerMeterX(const ImageResolution& resolution) {
  return DotsPerMeter(resolution.unit, resolution.x);
}

int DotsPerMeterY(const ImageResolution& resolution) {
  return DotsPerMeter(resolution.unit, resolution.y);
}

std::optional<ImageResolution> PngResolution(QByteArrayView png) {
  if (!png.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8))) return std::nullopt;
  qsizetype at = 8;
  while (at + 8 <= png.size()) {
    const quint32 length = Big32(png.data() + at);
    const QByteArrayView type = png.sliced(at + 4, 4);
    if (type == "IDAT" || length > quint32(png.size())) return std::nullopt;
    if (type == "pHYs") {
      if (length != 9 || at + 8 + 9 > png.size()) return std::nullopt;
      const char* data = png.data() + at + 8;
      const quint32 x = Big32(data);
      const quint32 y = Big32(data + 4);
      if (x == 0 || y == 0) return std::nullopt;
      if (data[8] != 1) return ImageResolution{ResolutionUnit::kNone, double(x), double(y)};
      // Per metre: as dots per inch, which is how people speak of it; 5669 per metre, the
      // nearest to 144 dpi, is 144.
      const auto dpi = [](quint32 per_metre) {
        const double inch = per_metre * kMetresPerInch;
        return std::abs(inch - std::round(inch)) < 0.05 ? std::round(inch) : inch;
      };
      return ImageResolution{ResolutionUnit::kInch, dpi(x), dpi(y)};
    }
    // The 12 bytes are the chunk's length, type and CRC fields, which the length itself does not
    // count.
    at += 12 + qsizetype(length);
  }
  return std::nullopt;
}
