#include "engine/gif_data_check.h"

#include <QtEndian>

namespace {

constexpr quint8 kExtension = 0x21;
constexpr quint8 kImageDescriptor = 0x2C;

// An LZW code stands for at most 4096 pixels (the longest string of a full 4096-entry table)
// and takes at least 2 bits (codes are one bit longer than the least code size, 1 or more).
constexpr double kMostPixelsPerBit = 4096.0 / 2;

quint8 ByteAt(QByteArrayView data, qint64 pos) { return static_cast<quint8>(data[pos]); }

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

}  // namespace

ImageDataVerdict CheckGifData(QByteArrayView data) {
  constexpr qint64 kScreenDescriptorEnd = 13;
  if (data.size() < kScreenDescriptorEnd) return ImageDataVerdict::kTruncated;
  qint64 pos = kScreenDescriptorEnd + ColourTableSize(ByteAt(data, 10));
  for (;;) {
    if (pos >= data.size()) return ImageDataVerdict::kTruncated;
    const quint8 introducer = ByteAt(data, pos);
    qint64 ignored = 0;
    if (introducer == kExtension) {
      pos = SkipSubBlocks(data, pos + 2, &ignored);
      if (pos < 0) return ImageDataVerdict::kTruncated;
      continue;
    }
    // A trailer or anything else before the first image: the decoder decides.
    if (introducer != kImageDescriptor) return ImageDataVerdict::kPlausible;
    constexpr qint64 kDescriptorSize = 10;
    if (pos + kDescriptorSize > data.size()) return ImageDataVerdict::kTruncated;
    const double width = qFromLittleEndian<quint16>(data.data() + pos + 5);
    const double height = qFromLittleEndian<quint16>(data.data() + pos + 7);
    pos += kDescriptorSize + ColourTableSize(ByteAt(data, pos + 9)) + 1;  // + LZW code size
    qint64 lzw_bytes = 0;
    if (SkipSubBlocks(data, pos, &lzw_bytes) < 0) return ImageDataVerdict::kTruncated;
    if (static_cast<double>(lzw_bytes) * 8 * kMostPixelsPerBit < width * height) {
      return ImageDataVerdict::kTruncated;
    }
    return ImageDataVerdict::kPlausible;
  }
}
