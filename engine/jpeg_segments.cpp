// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/jpeg_segments.h"

namespace {

constexpr int kApp0 = 0xE0;
constexpr int kApp1 = 0xE1;
constexpr int kApp2 = 0xE2;
constexpr int kApp14 = 0xEE;
constexpr int kApp15 = 0xEF;
constexpr int kComment = 0xFE;
constexpr int kStartOfScan = 0xDA;
constexpr int kEndOfImage = 0xD9;

// Markers that stand alone, without a length: TEM and the restart markers.
bool StandsAlone(int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); }

bool Starts(const QByteArray& payload, QByteArrayView signature) {
  return payload.startsWith(signature);
}

// Segments the output gets from elsewhere: its encoder (JFIF; Adobe, which tells how the
// colours were coded) or the metadata step (EXIF, XMP, ICC profile).
bool WrittenElsewhere(int marker, const QByteArray& payload) {
  switch (marker) {
    case kApp0:
      return Starts(payload, QByteArrayView("JFIF\0", 5));
    case kApp1:
      return Starts(payload, QByteArrayView("Exif\0", 5)) ||
             Starts(payload, QByteArrayView("http://ns.adobe.com/xap/1.0/\0", 29));
    case kApp2:
      return Starts(payload, QByteArrayView("ICC_PROFILE\0", 12));
    case kApp14:
      return Starts(payload, QByteArrayView("Adobe", 5));
    default:
      return false;
  }
}

std::optional<ImageResolution> JfifDensity(const QByteArray& payload) {
  if (payload.size() < 14) return std::nullopt;
  const auto byte = [&payload](int at) { return static_cast<uchar>(payload[at]); };
  const int unit = byte(7);
  const int x = byte(8) << 8 | byte(9);
  const int y = byte(10) << 8 | byte(11);
  if (unit > 2 || x == 0 || y == 0) return std::nullopt;
  return ImageResolution{static_cast<ResolutionUnit>(unit), double(x), double(y)};
}

}  // namespace

JpegHeadFacts ReadJpegHead(QByteArrayView jpeg) {
  JpegHeadFacts facts;
  if (!jpeg.startsWith(QByteArrayView("\xFF\xD8", 2))) return facts;
  const auto* bytes = reinterpret_cast<const uchar*>(jpeg.data());
  qsizetype at = 2;
  while (at + 2 <= jpeg.size() && bytes[at] == 0xFF) {
    const int marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == kStartOfScan || marker == kEndOfImage) break;
    if (StandsAlone(marker)) {
      at += 2;
      continue;
    }
    if (at + 4 > jpeg.size()) break;
    const qsizetype size = 2 + (bytes[at + 2] << 8 | bytes[at + 3]);
    if (size < 4 || at + size > jpeg.size()) break;
    const bool app = marker >= kApp0 && marker <= kApp15;
    if (app || marker == kComment) {
      const QByteArray payload = jpeg.sliced(at + 4, size - 4).toByteArray();
      if (marker == kApp0 && Starts(payload, QByteArrayView("JFIF\0", 5))) {
        if (!facts.density) facts.density = JfifDensity(payload);
      } else if (marker == kApp0 && Starts(payload, QByteArrayView("JFXX\0", 5))) {
        // A thumbnail: it would show the unstamped picture.
      } else if (marker == kApp2 && Starts(payload, QByteArrayView("MPF\0", 4))) {
        // Its offsets point into the input's own data, and the images they point to (a gain
        // map, a second view) follow the input's image, which the output does not hold.
        if (facts.left_out.isEmpty()) {
          facts.left_out << QStringLiteral("the MPF index and the images it lists");
        }
      } else if (marker == kApp1 &&
                 Starts(payload, QByteArrayView("http://ns.adobe.com/xmp/extension/\0", 35))) {
        // The rest of a long XMP: phones keep the unstamped picture and its depth map there.
        const QString note = QStringLiteral(
            "the extended XMP (a phone keeps the picture as "
            "taken or its depth map there)");
        if (!facts.left_out.contains(note)) facts.left_out << note;
      } else if (!WrittenElsewhere(marker, payload)) {
        facts.kept.append({marker, payload});
      }
    }
    at += size;
  }
  return facts;
}

bool IsPhotoshopSegment(const JpegMarkerSegment& segment) {
  return segment.marker == 0xED && Starts(segment.payload, QByteArrayView("Photoshop 3.0\0", 14));
}

void InsertAfterAppSegments(QByteArray& jpeg, const QVector<JpegMarkerSegment>& segments) {
  if (segments.isEmpty() || !jpeg.startsWith("\xFF\xD8")) return;
  const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
  qsizetype at = 2;
  while (at + 4 <= jpeg.size() && bytes[at] == 0xFF && bytes[at + 1] >= kApp0 &&
         bytes[at + 1] <= kApp15) {
    at += 2 + (bytes[at + 2] << 8 | bytes[at + 3]);
  }
  if (at > jpeg.size()) return;
  QByteArray inserted;
  for (const JpegMarkerSegment& segment : segments) {
    const qsizetype length = segment.payload.size() + 2;
    inserted += char(0xFF);
    inserted += char(segment.marker);
    inserted += char(length >> 8);
    inserted += char(length & 0xFF);
    inserted += segment.payload;
  }
  jpeg.insert(at, inserted);
}
