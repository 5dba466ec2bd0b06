// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/gif_data_check.h"

#include <QtEndian>
#include <algorithm>

namespace {

constexpr quint8 kExtension = 0x21;
constexpr quint8 kImageDescriptor = 0x2C;
constexpr qint64 kScreenDescriptorEnd = 13;

// An LZW code stands for at most 4096 pixels (the longest string of a full 4096-entry table)
// and takes at least 2 bits (codes are one bit longer than the least code size, 1 or more).
constexpr double kMostPixelsPerBit = 4096.0 / 2;

quint8 ByteAt(QByteArrayView data, qint64 pos) { return static_cast<quint8>(data[pos]); }
qint64 WordAt(QByteArrayView data, qint64 pos) {
  return qFromLittleEndian<quint16>(data.data() + pos);
}

// The size of a colour table that the flags byte announces (bit 7 set: 3 × 2^(n+1) bytes).
qint64 ColourTableSize(quint8 flags) { return (flags & 0x80) ? 3 * (qint64{2} << (flags & 7)) : 0; }

// Skips the data sub-blocks at pos (each a length byte and that many bytes, a zero length ends
// them); the position after the terminator and the data bytes seen, or -1 past the end.
qint64 SkipSubBlocks(QByteArrayView data, qint64 pos, qint64* data_bytes) {
  for (;;) {
    if (pos >= data.size()) return -1;
    const int length = ByteAt(data, pos);
    pos += 1 + length;
    if (length == 0) return pos;
    *data_bytes += length;
  }
}

// The first image of a GIF, the one that decodes, as far as its blocks go.
struct FirstImage {
  enum class Found { kImage, kTruncated, kNone } found = Found::kNone;
  qint64 left = 0, top = 0, width = 0, height = 0;
  qint64 lzw_bytes = 0;  ///< the bytes of its LZW data
};

FirstImage FindFirstImage(QByteArrayView data) {
  FirstImage image;
  image.found = FirstImage::Found::kTruncated;
  if (data.size() < kScreenDescriptorEnd) return image;
  qint64 pos = kScreenDescriptorEnd + ColourTableSize(ByteAt(data, 10));
  for (;;) {
    if (pos >= data.size()) return image;
    const quint8 introducer = ByteAt(data, pos);
    qint64 ignored = 0;
    if (introducer == kExtension) {
      pos = SkipSubBlocks(data, pos + 2, &ignored);
      if (pos < 0) return image;
      continue;
    }
    // A trailer or anything else before the first image: the decoder decides.
    if (introducer != kImageDescriptor) {
      image.found = FirstImage::Found::kNone;
      return image;
    }
    constexpr qint64 kDescriptorSize = 10;
    if (pos + kDescriptorSize > data.size()) return image;
    image.left = WordAt(data, pos + 1);
    image.top = WordAt(data, pos + 3);
    image.width = WordAt(data, pos + 5);
    image.height = WordAt(data, pos + 7);
    pos += kDescriptorSize + ColourTableSize(ByteAt(data, pos + 9)) + 1;  // + LZW code size
    if (SkipSubBlocks(data, pos, &image.lzw_bytes) < 0) return image;
    image.found = FirstImage::Found::kImage;
    return image;
  }
}

// The decoder's canvas: the logical screen, a side the screen gives as 0 taken from the first
// image's extent. Pixels outside the first image are background, but they are allocated and
// filled all the same.
QSize CanvasOf(QByteArrayView data, const FirstImage& image) {
  const qint64 screen_width = WordAt(data, 6);
  const qint64 screen_height = WordAt(data, 8);
  return QSize(static_cast<int>(screen_width > 0 ? screen_width : image.left + image.width),
               static_cast<int>(screen_height > 0 ? screen_height : image.top + image.height));
}

}  // namespace

bool IsGifData(QByteArrayView data) {
  return data.startsWith("GIF87a") || data.startsWith("GIF89a");
}

ImageDataVerdict CheckGifData(QByteArrayView data) {
  const FirstImage image = FindFirstImage(data);
  switch (image.found) {
    case FirstImage::Found::kTruncated:
      return ImageDataVerdict::kTruncated;
    case FirstImage::Found::kNone:
      return ImageDataVerdict::kPlausible;
    case FirstImage::Found::kImage:
      break;
  }
  // The data must be able to code the image's pixels, and to stand for a canvas that large:
  // a few bytes declaring a screen of a hundred million pixels are no picture.
  const QSize canvas = CanvasOf(data, image);
  const double pixels = std::max(static_cast<double>(image.width) * image.height,
                                 static_cast<double>(canvas.width()) * canvas.height());
  if (static_cast<double>(image.lzw_bytes) * 8 * kMostPixelsPerBit < pixels) {
    return ImageDataVerdict::kTruncated;
  }
  return ImageDataVerdict::kPlausible;
}

QSize GifCanvasSize(QByteArrayView data) {
  const FirstImage image = FindFirstImage(data);
  return image.found == FirstImage::Found::kImage ? CanvasOf(data, image) : QSize();
}
