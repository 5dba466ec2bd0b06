// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/icns_data_check.h"

#include <QtEndian>

namespace {

constexpr qint64 kBlockHeaderSize = 8;

qint64 LengthAt(QByteArrayView data, qint64 pos) {
  return qFromBigEndian<quint32>(data.data() + pos);
}

// The blocks a table of contents at `pos` (its header included) lists, in bytes; -1 when one is
// listed shorter than a block header (the reader would take its data length as negative).
qint64 ListedBytes(QByteArrayView data, qint64 pos, qint64 length) {
  qint64 listed = 0;
  for (qint64 entry = pos + kBlockHeaderSize; entry + kBlockHeaderSize <= pos + length;
       entry += kBlockHeaderSize) {
    const qint64 listed_length = LengthAt(data, entry + 4);
    if (listed_length < kBlockHeaderSize) return -1;
    listed += listed_length;
  }
  return listed;
}

}  // namespace

ImageDataVerdict CheckIcnsData(QByteArrayView data) {
  if (data.size() < kBlockHeaderSize) return ImageDataVerdict::kTruncated;
  const qint64 end = LengthAt(data, 4);
  if (end > data.size()) return ImageDataVerdict::kTruncated;
  for (qint64 pos = kBlockHeaderSize; pos + kBlockHeaderSize <= end;) {
    const qint64 length = LengthAt(data, pos + 4);
    // A block shorter than its own header cannot be whole.
    if (length < kBlockHeaderSize || pos + length > end) return ImageDataVerdict::kTruncated;
    // The blocks the table lists follow it; the reader takes their lengths from the table.
    if (data.sliced(pos, 4) == QByteArrayView("TOC ")) {
      const qint64 listed = ListedBytes(data, pos, length);
      if (listed < 0 || pos + length + listed > end) return ImageDataVerdict::kTruncated;
    }
    pos += length;
  }
  return ImageDataVerdict::kPlausible;
}
