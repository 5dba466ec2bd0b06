// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/stamping.h"

#include "engine/image_codec.h"
#include "engine/picture_stamp.h"
#include "engine/text_stamp.h"

QImage MakeCanvas(QImage decoded) {
  if (decoded.isNull()) return {};
  // 32-bit RGB keeps its alpha byte at 0xFF, so its pixels already are opaque premultiplied
  // ARGB: relabelling spares a pass over the whole image.
  if (decoded.format() == QImage::Format_RGB32) {
    decoded.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  } else {
    decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
  }
  return decoded;
}

QByteArray TxtToPic(const QByteArray& image, const QString& font_family, int font_size, int colour,
                    int font_style, int opacity, int rendering_hint, const QString& text, int x,
                    int y) {
  QImage canvas = MakeCanvas(DecodeImageBytes(image));
  if (canvas.isNull()) return {};
  StampText(canvas, TextStamp{font_family, font_size, colour, font_style, opacity, rendering_hint,
                              text, x, y});
  return BitmapToPng(canvas);
}

QByteArray PicToPic(const QByteArray& image, const QByteArray& overlay, int placement, int x, int y,
                    int zoom, int repeat_count, int rotate_flip) {
  QImage canvas = MakeCanvas(DecodeImageBytes(image));
  if (canvas.isNull()) return {};
  // A random placement (10) takes fresh anchors on each call.
  QRandomGenerator random = QRandomGenerator::securelySeeded();
  StampPicture(canvas, DecodeImageBytes(overlay),
               PictureStamp{placement, x, y, zoom, repeat_count, rotate_flip}, random);
  return BitmapToPng(canvas);
}
