// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/png_data_check.h"

#include <QtEndian>
#include <cmath>

namespace {

// Deflate turns at most 258 bytes into one 1-bit code pair: no stream is smaller than its data
// divided by 1032 (rounded up here to keep clear of the bound).
constexpr qint64 kDeflateMaxRatio = 1100;

quint32 ReadBig32(QByteArrayView data, qint64 pos) {
  return qFromBigEndian<quint32>(data.data() + pos);
}

int ChannelsOf(int colour_type) {
  switch (colour_type) {
    case 0:
      return 1;  // grey
    case 2:
      return 3;  // RGB
    case 3:
      return 1;  // palette
    case 4:
      return 2;  // grey + alpha
    case 6:
      return 4;  // RGBA
    default:
      return 0;
  }
}

}  // namespace

ImageDataVerdict CheckPngData(QByteArrayView data) {
  constexpr qint64 kSignature = 8;
  constexpr qint64 kChunkFrame = 12;  // length, type, CRC
  const qint64 size = data.size();
  if (size < kSignature + kChunkFrame + 13) return ImageDataVerdict::kTruncated;
  if (QByteArrayView(data.data() + kSignature + 4, 4) != QByteArrayView("IHDR")) {
    return ImageDataVerdict::kPlausible;  // not a PNG the decoder reads; it says so itself
  }
  const qint64 width = ReadBig32(data, kSignature + 8);
  const qint64 height = ReadBig32(data, kSignature + 12);
  const int bit_depth = static_cast<quint8>(data[kSignature + 16]);
  const int channels = ChannelsOf(static_cast<quint8>(data[kSignature + 17]));

  qint64 pixel_data = 0;
  qint64 metadata = 0;
  qint64 pos = kSignature;
  for (;;) {
    if (pos + kChunkFrame > size) return ImageDataVerdict::kTruncated;
    const qint64 length = ReadBig32(data, pos);
    const QByteArrayView type(data.data() + pos + 4, 4);
    if (length > size - pos - kChunkFrame) return ImageDataVerdict::kTruncated;
    if (type == QByteArrayView("IEND")) break;
    if (type == QByteArrayView("IDAT")) {
      pixel_data += length;
    } else {
      metadata += length;
    }
    pos += kChunkFrame + length;
  }
  if (channels == 0) return ImageDataVerdict::kPlausible;
  // In floating point: a header may declare up to 2^32 - 1 on each side.
  const double pixels = static_cast<double>(width) * static_cast<double>(height);
  if (static_cast<double>(metadata) > static_cast<double>(kPngMetadataAllowance) + 4 * pixels) {
    return ImageDataVerdict::kOversizedChunk;
  }
  const double row_bytes = 1 + std::ceil(static_cast<double>(width) * channels * bit_depth / 8);
  if (static_cast<double>(pixel_data) * kDeflateMaxRatio <
      row_bytes * static_cast<double>(height)) {
    return ImageDataVerdict::kTruncated;
  }
  return ImageDataVerdict::kPlausible;
}
