// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/stamp_layout.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace {

enum class Side { kStart, kMiddle, kEnd };

// Column and row of an anchor; free places from the top-left as anchor 1 does.
Side Column(int anchor) {
  switch (anchor) {
    case 2:
    case 6:
    case 9:
      return Side::kMiddle;
    case 3:
    case 4:
    case 5:
      return Side::kEnd;
    default:
      return Side::kStart;
  }
}

Side Row(int anchor) {
  switch (anchor) {
    case 4:
    case 8:
    case 9:
      return Side::kMiddle;
    case 5:
    case 6:
    case 7:
      return Side::kEnd;
    default:
      return Side::kStart;
  }
}

double Edge(Side side, double extent, double box, double offset) {
  switch (side) {
    case Side::kStart:
      return offset;
    case Side::kMiddle:
      return extent / 2 - box / 2 + offset;
    case Side::kEnd:
      return extent - box - offset;
  }
  return offset;
}

// The offset that Edge turns back into `start`.
double Offset(Side side, double extent, double box, double start) {
  switch (side) {
    case Side::kStart:
      return start;
    case Side::kMiddle:
      return start - (extent / 2 - box / 2);
    case Side::kEnd:
      return extent - box - start;
  }
  return start;
}

int Clamped(double value, int reach) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -4.0 * reach, 4.0 * reach)));
}

Side Third(double centre, double extent) {
  if (centre < extent / 3) return Side::kStart;
  if (centre >= extent * 2 / 3) return Side::kEnd;
  return Side::kMiddle;
}

int AnchorOf(Side column, Side row) {
  constexpr int kAnchors[3][3] = {{1, 2, 3}, {8, 9, 4}, {7, 6, 5}};
  return kAnchors[static_cast<int>(row)][static_cast<int>(column)];
}

}  // namespace

double LayoutPixels(const StampLayout& layout, double value, const QSize& canvas) {
  if (layout.unit == StampLayout::Unit::kPixels) return value;
  return value * std::min(canvas.width(), canvas.height()) / 100.0;
}

QPoint LayoutTopLeft(const StampLayout& layout, const QSize& canvas, const QSizeF& box) {
  const double x = LayoutPixels(layout, layout.x, canvas);
  const double y = LayoutPixels(layout, layout.y, canvas);
  const int reach = std::max({canvas.width(), canvas.height(), 1});
  return QPoint(Clamped(Edge(Column(layout.anchor), canvas.width(), box.width(), x), reach),
                Clamped(Edge(Row(layout.anchor), canvas.height(), box.height(), y), reach));
}

QPointF OffsetToBox(const StampLayout& layout, const QSize& image, const QRectF& box) {
  const QPointF pixels(Offset(Column(layout.anchor), image.width(), box.width(), box.left()),
                       Offset(Row(layout.anchor), image.height(), box.height(), box.top()));
  if (layout.unit == StampLayout::Unit::kPixels) return pixels;
  return pixels * (100.0 / std::max(std::min(image.width(), image.height()), 1));
}

int NearestAnchor(const QRectF& box, const QSize& image) {
  return AnchorOf(Third(box.center().x(), image.width()), Third(box.center().y(), image.height()));
}

StampLayout FittedLayout(const QRectF& box, const QSize& design, double size) {
  StampLayout layout;
  layout.anchor = NearestAnchor(box, design);
  layout.unit = StampLayout::Unit::kShorterSidePercent;
  const QPointF offset = OffsetToBox(layout, design, box);
  layout.x = offset.x();
  layout.y = offset.y();
  layout.size = size * 100.0 / std::max(std::min(design.width(), design.height()), 1);
  return layout;
}

bool MostlyOffCanvas(const QRect& box, const QSize& canvas) {
  if (box.isEmpty()) return false;
  const QRect on = box.intersected(QRect(QPoint(0, 0), canvas));
  const double area = static_cast<double>(box.width()) * box.height();
  const double shown = on.isEmpty() ? 0.0 : static_cast<double>(on.width()) * on.height();
  return shown * 2 < area;
}
