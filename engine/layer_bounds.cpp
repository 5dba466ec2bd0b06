// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/layer_bounds.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>

#include "engine/font_lookup.h"
#include "engine/layer_placement.h"
#include "engine/layer_turn.h"
#include "engine/picture_stamp.h"
#include "engine/text_effects.h"

namespace {

// A text's mark: its layout box grown by its outline and background box.
QRect TextBounds(const PassLayer& layer) {
  const TextStamp& stamp = layer.text;
  if (stamp.size <= 0 || stamp.text.isEmpty()) return {};
  const QString family = ResolveFontFamily(stamp.family);
  if (family.isEmpty()) return {};
  QFont font(family);
  font.setPixelSize(stamp.size);
  font.setBold(stamp.style & 1);
  font.setItalic(stamp.style & 2);
  QString text = stamp.text;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), '\n');
  const QRectF box = QFontMetricsF(font).boundingRect(QRectF(stamp.x, stamp.y, 0, 0),
                                                      Qt::AlignLeft | Qt::AlignTop, text);
  return MarkBox(box, layer.effects).toAlignedRect();
}

QRect PictureBounds(const PassLayer& layer, const QSize& image) {
  QImageReader reader(layer.picture_path);
  reader.setAutoTransform(true);
  QSize size = reader.size();
  if (!size.isValid()) return {};
  // The size as the header gives it, turned as the decoder will turn it.
  if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
  return PictureBoxOn(layer, size, image);
}

}  // namespace

QRect LayerMarkBox(const PassLayer& layer, const QSize& image) {
  if (layer.kind == PassLayer::Kind::kPicture) return PictureBounds(layer, image);
  if (!DependsOnCanvas(layer) || image.isEmpty()) return TextBounds(layer);
  return PlaceLayer(layer, QImage(), image).box;
}

QRect LayerBounds(const PassLayer& layer, const QSize& image) {
  // A tiled layer is found by its mark where its layout puts it.
  const QRect box = LayerMarkBox(layer, image);
  return TurnedBox(box, TurnPivot(TurnAnchor(layer), box), MarkDegrees(layer.effects));
}
