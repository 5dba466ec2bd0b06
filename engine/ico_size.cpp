// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/ico_size.h"

#include <QtEndian>

namespace {

// Finds the size an ICO or CUR image decodes to from headers alone, without decoding pixels. Once
// the file header passes, the first directory entry gives both sides; a side stored as 0 is looked
// up in the image that the entry's offset points at, either a PNG or a bitmap.
constexpr qsizetype kFileHeaderSize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr qsizetype kBitmapHeaderSize = 16;  // up to the info header's height
const QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr qsizetype kPngHeaderEnd = 24;  // signature, IHDR length and type, width, height

// Checks no bounds: callers make sure of the size first. PNG fields are big-endian and do not go
// through here.
template <typename T>
T Read(QByteArrayView data, qsizetype offset) {
  return qFromLittleEndian<T>(data.data() + offset);
}

}  // namespace

bool LooksLikeIcoData(QByteArrayView data) {
  if (data.size() < kFileHeaderSize) return false;
  const quint16 type = Read<quint16>(data, 2);
  return Read<quint16>(data, 0) == 0 && (type == 1 || type == 2) && Read<quint16>(data, 4) > 0;
}

QSize IcoDecodedSize(QByteArrayView data) {
  if (!LooksLikeIcoData(data) || data.size() < kFileHeaderSize + kEntrySize) return {};
  const QByteArrayView entry = data.sliced(kFileHeaderSize, kEntrySize);
  int width = static_cast<quint8>(entry[0]);
  int height = static_cast<quint8>(entry[1]);
  if (width > 0 && height > 0) return QSize(width, height);
  const quint32 offset = Read<quint32>(entry, 12);
  if (offset >= static_cast<quint64>(data.size())) return {};
  const QByteArrayView image = data.sliced(offset);
  if (image.startsWith(kPngSignature)) {
    if (image.size() < kPngHeaderEnd) return {};
    if (width == 0) width = static_cast<int>(qFromBigEndian<quint32>(image.data() + 16));
    if (height == 0) height = static_cast<int>(qFromBigEndian<quint32>(image.data() + 20));
  } else {
    if (image.size() < kBitmapHeaderSize) return {};
    if (width == 0) width = Read<qint32>(image, 4);
    // The stored height covers the colour rows and the mask rows: 512 means an image 256 high.
    if (height == 0) height = Read<qint32>(image, 8) / 2;
  }
  return QSize(width, height);
}
