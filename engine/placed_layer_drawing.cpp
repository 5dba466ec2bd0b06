// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/placed_layer_drawing.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "engine/drawn_area.h"
#include "engine/layer_turn.h"
#include "engine/picture_stamp.h"
#include "engine/text_effects.h"
#include "engine/text_stamp.h"
#include "engine/tile_grid.h"

namespace {

// A mark drawn alone: its pixels and where their top-left falls on the canvas.
struct Mark {
  QImage pixels;
  QPointF at;
};

// How far a text's pixels can reach beyond its layout box: an em for overhangs and the reach of
// its other effects, each within the limits the effects keep to.
int TextMargin(const PassLayer& layer) {
  const auto bounded = [](double value, double limit) {
    return std::isnan(value) ? 0.0 : std::clamp(std::abs(value), 0.0, limit);
  };
  double margin = std::min(layer.text.size, kMaxTextPixelSize) + 2;
  const StampEffects& effects = layer.effects;
  if (effects.outline) margin += bounded(effects.outline->width, kMaxEffectPixels);
  if (effects.shadow) {
    margin += bounded(effects.shadow->dx, kMaxEffectPixels) +
              bounded(effects.shadow->dy, kMaxEffectPixels) +
              2 * bounded(effects.shadow->blur, kMaxBlurPixels);
  }
  if (effects.box) margin += bounded(effects.box->padding, kMaxEffectPixels);
  return static_cast<int>(std::ceil(margin));
}

// The text drawn alone onto a clear patch, whole or where it meets `reach`, cut to the pixels it
// drew.
Mark TextMark(const PassLayer& layer, bool whole, const QRect& reach, QRandomGenerator& random) {
  const QRectF box = TextBox(layer.text);
  if (box.isEmpty()) return {};
  const int margin = TextMargin(layer);
  QRect area = box.toAlignedRect().adjusted(-margin, -margin, margin, margin);
  if (!whole) area = area.intersected(reach);
  if (area.isEmpty()) return {};
  QImage patch(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (patch.isNull()) return {};
  patch.fill(Qt::transparent);
  PassLayer alone = layer;
  alone.text.x -= area.x();
  alone.text.y -= area.y();
  alone.effects.angle.reset();
  alone.effects.tiling.reset();
  DrawPassLayer(patch, alone, QImage(), random);
  const QRect drawn = DrawnArea(patch, patch.rect());
  if (drawn.isEmpty()) return {};
  return Mark{patch.copy(drawn), QPointF(area.topLeft() + drawn.topLeft())};
}

Mark PictureMark(const PlacedLayer& placed, const QSize& canvas) {
  if (placed.picture.isNull()) return {};
  const PictureStamp& stamp = placed.layer.picture;
  return Mark{placed.picture, QPointF(AnchorPosition(stamp.placement, canvas, placed.picture.size(),
                                                     stamp.x, stamp.y))};
}

bool IsQuarterTurn(double degrees) { return degrees == 90 || degrees == 180 || degrees == 270; }

// The mark's pixels turned by `degrees` around `pivot`, and where they fall. Quarter turns move
// pixels exactly; other angles are filtered.
Mark Turned(const Mark& mark, const QPointF& pivot, double degrees) {
  if (degrees == 0) return mark;
  const QTransform turn = QTransform().rotate(degrees);
  const QImage pixels = mark.pixels
                            .transformed(turn, IsQuarterTurn(degrees) ? Qt::FastTransformation
                                                                      : Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QTransform used = QImage::trueMatrix(turn, mark.pixels.width(), mark.pixels.height());
  return Mark{pixels, pivot + turn.map(mark.at - pivot) - QPointF(used.dx(), used.dy())};
}

QPoint Rounded(const QPointF& point) {
  return QPoint(static_cast<int>(std::lround(point.x())), static_cast<int>(std::lround(point.y())));
}

void DrawTurned(QImage& canvas, const Mark& mark, const QPointF& pivot, double degrees) {
  QPainter painter(&canvas);
  if (IsQuarterTurn(degrees)) {
    const Mark turned = Turned(mark, pivot, degrees);
    painter.drawImage(Rounded(turned.at), turned.pixels);
    return;
  }
  // Drawn through the turn itself: no turned copy is made.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.translate(pivot);
  painter.rotate(degrees);
  painter.translate(-pivot);
  painter.drawImage(mark.at, mark.pixels);
}

void DrawTiles(QImage& canvas, const Mark& mark, const PlacedLayer& placed) {
  const StampEffects& effects = placed.layer.effects;
  const double degrees = MarkDegrees(effects);
  const Mark turned = Turned(mark, placed.pivot, degrees);
  if (turned.pixels.isNull()) return;
  // The grid's cells hold the mark turned by its own angle; the grid turns with its angle.
  const double own = effects.angle ? TurnDegrees(*effects.angle) : 0;
  const QSizeF cell =
      QTransform().rotate(own).mapRect(QRectF(QPointF(), mark.pixels.size())).size();
  QPainter painter(&canvas);
  for (const QPoint& at :
       TilePositions(*effects.tiling, turned.at, cell, turned.pixels.size(), canvas.size())) {
    painter.drawImage(at, turned.pixels);
  }
}

}  // namespace

void DrawPassLayer(QImage& canvas, const PassLayer& layer, const QImage& prepared_picture,
                   QRandomGenerator& random) {
  if (layer.kind == PassLayer::Kind::kText) {
    StampTextWithEffects(canvas, layer.text, layer.effects);
  } else {
    DrawPreparedPicture(canvas, prepared_picture, layer.picture, random);
  }
}

void DrawPlacedLayer(QImage& canvas, const PlacedLayer& placed, QRandomGenerator& random) {
  const PassLayer& layer = placed.layer;
  const bool random_picture =
      layer.kind == PassLayer::Kind::kPicture && layer.picture.placement == kRandomPlacement;
  const double degrees = MarkDegrees(layer.effects);
  // Unturned and untiled (an angle of 0 too) draws exactly as a layer without effects.
  if (canvas.isNull() || random_picture || (degrees == 0 && !layer.effects.tiling)) {
    DrawPassLayer(canvas, layer, placed.picture, random);
    return;
  }
  Mark mark;
  if (layer.kind == PassLayer::Kind::kPicture) {
    mark = PictureMark(placed, canvas.size());
  } else {
    // A tiled text is drawn whole; a turned one where it can show.
    mark = TextMark(layer, layer.effects.tiling.has_value(),
                    TurnReach(canvas.size(), placed.pivot, degrees), random);
  }
  if (mark.pixels.isNull()) return;
  if (layer.effects.tiling) {
    DrawTiles(canvas, mark, placed);
  } else {
    DrawTurned(canvas, mark, placed.pivot, degrees);
  }
}

QRect PlacedLayerReach(const QImage& canvas, const PlacedLayer& placed) {
  const PassLayer& layer = placed.layer;
  const bool picture = layer.kind == PassLayer::Kind::kPicture;
  if ((picture && layer.picture.placement == kRandomPlacement) || MarkDegrees(layer.effects) != 0 ||
      layer.effects.tiling) {
    return canvas.rect();
  }
  if (!picture) return TextWithEffectsReach(canvas, layer.text, layer.effects);
  const PictureStamp& stamp = layer.picture;
  const QSize size = placed.picture.size();
  return QRect(AnchorPosition(stamp.placement, canvas.size(), size, stamp.x, stamp.y), size)
      .intersected(canvas.rect());
}
