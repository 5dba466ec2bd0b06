// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/jpeg_data_check.h"

#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

constexpr quint8 kMarkerSoi = 0xD8;
constexpr quint8 kMarkerEoi = 0xD9;

quint8 ByteAt(QByteArrayView data, qint64 pos) { return static_cast<quint8>(data[pos]); }

bool IsRestart(quint8 marker) { return marker >= 0xD0 && marker <= 0xD7; }

// SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameHeader(quint8 marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Huffman-coded frames; arithmetic coding (C9..CF) can code a flat block in less than a bit.
bool IsHuffmanFrame(quint8 marker) { return marker <= 0xC7; }

// The position of the next 0xFF byte from pos, or -1.
qint64 NextFF(QByteArrayView data, qint64 pos) {
  const void* found = std::memchr(data.data() + pos, 0xFF, static_cast<size_t>(data.size() - pos));
  return found ? static_cast<const char*>(found) - data.data() : -1;
}

}  // namespace

ImageDataVerdict CheckJpegData(QByteArrayView data) {
  // Segments follow each other from SOI on; after each SOS comes entropy-coded data, in which
  // 0xFF is always followed by 0x00 or a restart marker, up to the next segment or EOI. So the
  // next marker is always at the next 0xFF that starts no stuffing, restart or fill.
  const qint64 size = data.size();
  qint64 pos = 2;
  for (;;) {
    pos = NextFF(data, pos);
    if (pos < 0) return ImageDataVerdict::kTruncated;
    while (pos + 1 < size && ByteAt(data, pos + 1) == 0xFF) ++pos;  // fill bytes
    if (pos + 1 >= size) return ImageDataVerdict::kTruncated;
    const quint8 marker = ByteAt(data, pos + 1);
    pos += 2;
    // EOI ends the image (before any scan it is no image, which the decoder says itself).
    if (marker == kMarkerEoi) return ImageDataVerdict::kPlausible;
    if (marker == 0x00 || IsRestart(marker) || marker == 0x01 || marker == kMarkerSoi) continue;
    if (pos + 2 > size) return ImageDataVerdict::kTruncated;
    const qint64 length = qFromBigEndian<quint16>(data.data() + pos);
    if (length > size - pos) return ImageDataVerdict::kTruncated;
    if (IsFrameHeader(marker) && IsHuffmanFrame(marker) && length >= 8) {
      const double height = qFromBigEndian<quint16>(data.data() + pos + 3);
      const double width = qFromBigEndian<quint16>(data.data() + pos + 5);
      const double blocks = std::ceil(width / 8) * std::ceil(height / 8);
      if (static_cast<double>(size) * 8 < blocks) return ImageDataVerdict::kTruncated;
    }
    pos += length;
  }
}
