#include "engine/icns_data_check.h"

#include <QtEndian>

namespace {

constexpr qint64 kBlockHeaderSize = 8;

qint64 LengthAt(QByteArrayView data, qint64 pos) {
  return qFromBigEndian<quint32>(data.data() + pos);
}

// The blocks a table of contents at `pos` (its header included) lists, in bytes.
qint64 ListedBytes(QByteArrayView data, qint64 pos, qint64 length) {
  qint64 listed = 0;
  for (qint64 entry = pos + kBlockHeaderSize; entry + kBlockHeaderSize <= pos + length;
       entry += kBlockHeaderSize) {
    listed += LengthAt(data, entry + 4);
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
    // A block shorter than its header: the decoder decides.
    if (length < kBlockHeaderSize) return ImageDataVerdict::kPlausible;
    if (pos + length > end) return ImageDataVerdict::kTruncated;
    // The blocks the table lists follow it; the reader takes their lengths from the table.
    if (data.sliced(pos, 4) == QByteArrayView("TOC ") &&
        pos + length + ListedBytes(data, pos, length) > end) {
      return ImageDataVerdict::kTruncated;
    }
    pos += length;
  }
  return ImageDataVerdict::kPlausible;
}
