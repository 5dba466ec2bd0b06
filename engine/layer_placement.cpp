// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/layer_placement.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/layer_turn.h"
#include "engine/picture_stamp.h"
#include "engine/text_effects.h"
#include "engine/text_stamp.h"

namespace {

int LongerSide(const QSize& size) { return std::max(size.width(), size.height()); }

// A size given by the layout in pixels, kept within a few canvas sizes: beyond that a mark shows
// nothing more of itself, and the arithmetic stays far from overflow.
double Bounded(double pixels, const QSize& canvas) {
  if (std::isnan(pixels)) return 0;
  return std::clamp(pixels, 0.0, 16.0 * std::max(LongerSide(canvas), 1));
}

// Where a picture of the drawn size sits on an image; unknown for random anchors.
QRect DrawnBox(const PictureStamp& stamp, const QSize& drawn, const QSize& image) {
  if (stamp.placement == kRandomPlacement) return {};
  return QRect(AnchorPosition(stamp.placement, image, drawn, stamp.x, stamp.y), drawn);
}

// The layout the layer is drawn with on this canvas, or none: drawn at its pixel values.
std::optional<StampLayout> LayoutOn(const PassLayer& layer, const QSize& source,
                                    const QSize& canvas) {
  if (layer.layout) return layer.layout;
  if (layer.design.isEmpty() || layer.design == canvas) return std::nullopt;
  if (layer.kind == PassLayer::Kind::kText) {
    const QRectF box = MarkBox(TextBox(layer.text), layer.effects);
    if (box.isEmpty()) return std::nullopt;
    return FittedLayout(box, layer.design, layer.text.size);
  }
  const QRect box = DrawnBox(layer.picture, ZoomedSize(source, layer.picture.zoom), layer.design);
  if (box.isEmpty()) return std::nullopt;
  return FittedLayout(box, layer.design, LongerSide(box.size()));
}

QSize WithLongerEdge(const QSize& own, double edge) {
  if (own.isEmpty() || edge < 0.5) return {};
  const double factor = edge / LongerSide(own);
  return QSize(std::max(1, static_cast<int>(std::lround(own.width() * factor))),
               std::max(1, static_cast<int>(std::lround(own.height() * factor))));
}

// The part of the picture scaled to `box` that falls within `visible`.
QImage ScaledPart(const QImage& source, const QRect& box, const QRect& visible) {
  constexpr auto kFormat = QImage::Format_ARGB32_Premultiplied;
  if (box.size() == source.size() && box == visible) return source.convertToFormat(kFormat);
  if (box == visible) {
    return source.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(kFormat);
  }
  const qint64 box_area = qint64{box.width()} * box.height();
  const qint64 visible_area = qint64{visible.width()} * visible.height();
  if (box_area <= 4 * visible_area) {
    return source.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .copy(visible.translated(-box.topLeft()))
        .convertToFormat(kFormat);
  }
  // Mostly off the canvas: only the part that shows is drawn, filtered as it is scaled.
  QImage part(visible.size(), kFormat);
  if (part.isNull()) return part;
  part.fill(Qt::transparent);
  QPainter painter(&part);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(box.translated(-visible.topLeft())), source);
  return part;
}

// A length of the layer's own unit in pixels of the canvas: its layout's unit, or pixels of the
// design image scaled as a fitted layout scales the mark.
double LayerPixels(const PassLayer& layer, double value, const QSize& canvas) {
  if (layer.layout) return LayoutPixels(*layer.layout, value, canvas);
  if (layer.design.isEmpty() || layer.design == canvas) return value;
  const auto shorter = [](const QSize& size) {
    return std::max(std::min(size.width(), size.height()), 1);
  };
  return value * shorter(canvas) / shorter(layer.design);
}

// A turned or tiled mark whose unturned box is `mark` on this canvas: its pivot, its tiling's
// gaps in pixels (or the tiling dropped for a mark larger than the canvas).
void PlaceEffects(PlacedLayer& placed, const PassLayer& layer, const QRectF& mark,
                  const QSize& canvas) {
  StampEffects& effects = placed.layer.effects;
  placed.box = mark.toAlignedRect();
  if (!TurnsOrTiles(effects) || mark.isEmpty()) return;
  placed.pivot = TurnPivot(TurnAnchor(layer), mark);
  if (effects.tiling) {
    if (mark.width() * mark.height() <= static_cast<double>(canvas.width()) * canvas.height()) {
      effects.tiling->gap_x = LayerPixels(layer, effects.tiling->gap_x, canvas);
      effects.tiling->gap_y = LayerPixels(layer, effects.tiling->gap_y, canvas);
    } else {
      effects.angle = MarkDegrees(effects);
      effects.tiling.reset();
    }
  }
}

void PlaceText(PlacedLayer& placed, const StampLayout& layout, const QSize& canvas) {
  TextStamp& text = placed.layer.text;
  if (layout.size > 0) {
    const int own_size = text.size;
    text.size =
        static_cast<int>(std::lround(Bounded(LayoutPixels(layout, layout.size, canvas), canvas)));
    // Effect lengths are pixels at the text's own size.
    if (own_size > 0 && text.size != own_size) {
      placed.layer.effects =
          ScaledEffects(placed.layer.effects, static_cast<double>(text.size) / own_size);
    }
  }
  text.x = 0;
  text.y = 0;
  // The whole mark (box and outline too) goes where the layout says.
  const QRectF box = MarkBox(TextBox(text), placed.layer.effects);
  const QPoint at = LayoutTopLeft(layout, canvas, box.size());
  // The box's corner goes to the layout's point, wherever Qt puts it relative to the origin.
  text.x = at.x() - static_cast<int>(std::lround(box.left()));
  text.y = at.y() - static_cast<int>(std::lround(box.top()));
}

// Where a picture of the source's size lands by the layout.
QRect LaidOutPictureBox(const PictureStamp& stamp, const QSize& source, const StampLayout& layout,
                        const QSize& canvas) {
  const QSize size =
      layout.size > 0
          ? WithLongerEdge(source, Bounded(LayoutPixels(layout, layout.size, canvas), canvas))
          : ZoomedSize(source, stamp.zoom);
  if (size.isEmpty()) return {};
  return QRect(LayoutTopLeft(layout, canvas, size), size);
}

void PlacePicture(PlacedLayer& placed, const PassLayer& layer, const QImage& source,
                  const StampLayout& layout, const QSize& canvas) {
  const QRect box = LaidOutPictureBox(placed.layer.picture, source.size(), layout, canvas);
  PlaceEffects(placed, layer, box, canvas);
  if (box.isEmpty()) return;
  // What shows: a tiled mark repeats whole; a turned one shows what turns onto the canvas.
  const StampEffects& effects = placed.layer.effects;
  const QRect reach = effects.tiling ? box : TurnReach(canvas, placed.pivot, MarkDegrees(effects));
  const QRect visible = box.intersected(reach);
  if (visible.isEmpty()) return;
  placed.picture = ScaledPart(source, box, visible);
  placed.layer.picture = PictureStamp{0, visible.x(), visible.y(), 100, 1, 0};
}

}  // namespace

bool DependsOnCanvas(const PassLayer& layer) {
  return layer.layout.has_value() || !layer.design.isEmpty();
}

QImage PictureSource(const PassLayer& layer, const QImage& decoded) {
  if (!DependsOnCanvas(layer)) {
    return PreparePicture(decoded, layer.picture.zoom, layer.picture.rotate_flip);
  }
  return RotateFlip(decoded, layer.picture.rotate_flip);
}

PlacedLayer PlaceLayer(const PassLayer& layer, const QImage& picture_source, const QSize& canvas) {
  PlacedLayer placed{layer, {}, {}, {}};
  placed.layer.layout.reset();
  placed.layer.design = QSize();
  const std::optional<StampLayout> layout =
      DependsOnCanvas(layer) ? LayoutOn(layer, picture_source.size(), canvas) : std::nullopt;
  if (layer.kind == PassLayer::Kind::kText) {
    if (layout) PlaceText(placed, *layout, canvas);
    PlaceEffects(placed, layer, MarkBox(TextBox(placed.layer.text), placed.layer.effects), canvas);
    return placed;
  }
  if (layout) {
    PlacePicture(placed, layer, picture_source, *layout, canvas);
    return placed;
  }
  // At its pixel values: a source that depends on the canvas is still unscaled.
  placed.picture = DependsOnCanvas(layer) ? PreparePicture(picture_source, layer.picture.zoom, 0)
                                          : picture_source;
  if (!placed.picture.isNull()) {
    PlaceEffects(placed, layer, DrawnBox(placed.layer.picture, placed.picture.size(), canvas),
                 canvas);
  }
  return placed;
}

QRect ShownBox(const PlacedLayer& placed) {
  return TurnedBox(placed.box, placed.pivot, MarkDegrees(placed.layer.effects));
}

std::optional<CutMark> CutOf(const PlacedLayer& placed, int index, const QSize& canvas) {
  if (placed.layer.effects.tiling) return std::nullopt;
  const QRect shown = ShownBox(placed);
  if (!MostlyOffCanvas(shown, canvas)) return std::nullopt;
  return CutMark{index, !shown.intersects(QRect(QPoint(0, 0), canvas))};
}

QRect PictureBoxOn(const PassLayer& layer, const QSize& source, const QSize& canvas) {
  const std::optional<StampLayout> layout =
      DependsOnCanvas(layer) ? LayoutOn(layer, source, canvas) : std::nullopt;
  if (layout) return LaidOutPictureBox(layer.picture, source, *layout, canvas);
  return DrawnBox(layer.picture, ZoomedSize(source, layer.picture.zoom), canvas);
}
