// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/reduced_decode.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include "engine/image_codec.h"
#include "engine/jpeg_pixels.h"

namespace {

constexpr int kDenominators[] = {8, 4, 2};

// The image as a reader with auto-transform turns it (the order of Qt's own turning).
QImage Turned(QImage image, QImageIOHandler::Transformations turn) {
  if (turn == QImageIOHandler::TransformationNone) return image;
  if (turn == QImageIOHandler::TransformationRotate270) {
    return image.transformed(QTransform().rotate(270));
  }
  image = image.mirrored(turn & QImageIOHandler::TransformationMirror,
                         turn & QImageIOHandler::TransformationFlip);
  if (turn & QImageIOHandler::TransformationRotate90) {
    image = image.transformed(QTransform().rotate(90));
  }
  return image;
}

// The side of a 1/denominator DCT-scaled decode, as libjpeg rounds it.
int ScaledSide(int side, int denominator) { return (side + denominator - 1) / denominator; }

// A colour JPEG at the smallest DCT scale that still covers `at_least`; null when the scaled
// decoder refuses it (greyscale or CMYK data, damage) or the header gives no size.
QImage ScaledJpeg(const QByteArray& bytes, const QSize& at_least, QSize& full) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  reader.setAutoTransform(true);
  const QSize stored = reader.size();
  if (!stored.isValid() || qint64{stored.width()} * stored.height() > kMaxDecodePixels) return {};
  // Far too little data for its size is left to the whole decode's check.
  const qint64 blocks = (qint64{stored.width()} + 7) / 8 * ((qint64{stored.height()} + 7) / 8);
  if (qint64{bytes.size()} * 8 < blocks) return {};
  const QImageIOHandler::Transformations turn = reader.transformation();
  const bool quarter = turn & QImageIOHandler::TransformationRotate90;
  const QSize need = quarter ? at_least.transposed() : at_least;
  int denominator = 1;
  for (const int candidate : kDenominators) {
    if (ScaledSide(stored.width(), candidate) >= need.width() &&
        ScaledSide(stored.height(), candidate) >= need.height()) {
      denominator = candidate;
      break;
    }
  }
  const QImage scaled = DecodeJpegPixelsScaled(bytes, denominator);
  if (scaled.isNull()) return {};
  full = quarter ? stored.transposed() : stored;
  return Turned(scaled, turn);
}

}  // namespace

Result<ReducedDecode> DecodeReducedWithReason(const QByteArray& bytes, const QSize& at_least) {
  if (bytes.startsWith("\xFF\xD8\xFF")) {
    QSize full;
    QImage image = ScaledJpeg(bytes, at_least, full);
    if (!image.isNull()) return ReducedDecode{std::move(image), full};
  }
  Result<QImage> whole = DecodeImageBytesWithReason(bytes);
  if (!whole) return whole.Why();
  const QSize full = whole->size();
  if (full.width() <= at_least.width() || full.height() <= at_least.height()) {
    return ReducedDecode{std::move(*whole), full};
  }
  return ReducedDecode{
      whole->scaled(at_least, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation), full};
}
