#include "engine/layer_placement.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/picture_stamp.h"
#include "engine/text_stamp.h"

namespace {

constexpr int kRandomPlacement = 10;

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
    const QRectF box = TextBox(layer.text);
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

void PlaceText(PlacedLayer& placed, const StampLayout& layout, const QSize& canvas) {
  TextStamp& text = placed.layer.text;
  if (layout.size > 0) {
    text.size =
        static_cast<int>(std::lround(Bounded(LayoutPixels(layout, layout.size, canvas), canvas)));
  }
  text.x = 0;
  text.y = 0;
  const QRectF box = TextBox(text);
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

void PlacePicture(PlacedLayer& placed, const QImage& source, const StampLayout& layout,
                  const QSize& canvas) {
  placed.box = LaidOutPictureBox(placed.layer.picture, source.size(), layout, canvas);
  if (placed.box.isEmpty()) return;
  const QRect visible = placed.box.intersected(QRect(QPoint(0, 0), canvas));
  if (visible.isEmpty()) return;
  placed.picture = ScaledPart(source, placed.box, visible);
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
  PlacedLayer placed{layer, {}, {}};
  placed.layer.layout.reset();
  placed.layer.design = QSize();
  const std::optional<StampLayout> layout =
      DependsOnCanvas(layer) ? LayoutOn(layer, picture_source.size(), canvas) : std::nullopt;
  if (layer.kind == PassLayer::Kind::kText) {
    if (layout) PlaceText(placed, *layout, canvas);
    placed.box = TextBox(placed.layer.text).toAlignedRect();
    return placed;
  }
  if (layout) {
    PlacePicture(placed, picture_source, *layout, canvas);
    return placed;
  }
  // At its pixel values: a source that depends on the canvas is still unscaled.
  placed.picture = DependsOnCanvas(layer) ? PreparePicture(picture_source, layer.picture.zoom, 0)
                                          : picture_source;
  if (!placed.picture.isNull()) {
    placed.box = DrawnBox(placed.layer.picture, placed.picture.size(), canvas);
  }
  return placed;
}

std::optional<CutMark> CutOf(const PlacedLayer& placed, int index, const QSize& canvas) {
  if (!MostlyOffCanvas(placed.box, canvas)) return std::nullopt;
  return CutMark{index, !placed.box.intersects(QRect(QPoint(0, 0), canvas))};
}

QRect PictureBoxOn(const PassLayer& layer, const QSize& source, const QSize& canvas) {
  const std::optional<StampLayout> layout =
      DependsOnCanvas(layer) ? LayoutOn(layer, source, canvas) : std::nullopt;
  if (layout) return LaidOutPictureBox(layer.picture, source, *layout, canvas);
  return DrawnBox(layer.picture, ZoomedSize(source, layer.picture.zoom), canvas);
}
