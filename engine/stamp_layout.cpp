// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/stamp_layout.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace {

// Turns a layout's anchor and offset into pixel positions and back, each axis on its own. Edge and
// Offset are inverses: on a canvas 1000 wide, an end-anchored box 100 wide with offset 30 starts
// at 870, and 870 gives 30 again. Percentages are taken of the shorter side for both axes, so x
// and y scale alike.
double Edge(AnchorSide side, double extent, double box, double offset) {
  switch (side) {
    case AnchorSide::kStart:
      return offset;
    case AnchorSide::kMiddle:
      return extent / 2 - box / 2 + offset;
    case AnchorSide::kEnd:
      return extent - box - offset;
  }
  return offset;
}

// The offset that Edge turns back into `start`.
double Offset(AnchorSide side, double extent, double box, double start) {
  switch (side) {
    case AnchorSide::kStart:
      return start;
    case AnchorSide::kMiddle:
      return start - (extent / 2 - box / 2);
    case AnchorSide::kEnd:
      return extent - box - start;
  }
  return start;
}

// NaN is caught first because std::clamp would pass it through. Clamping comes before lround so
// that a huge offset is small enough to round: with a reach of 1000, 1e12 becomes 4000.
int Clamped(double value, int reach) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::lround(std::clamp(value, -4.0 * reach, 4.0 * reach)));
}

// A centre on a boundary belongs to the later third: on an extent of 900, 300 is the middle and
// 600 the end.
AnchorSide Third(double centre, double extent) {
  if (centre < extent / 3) return AnchorSide::kStart;
  if (centre >= extent * 2 / 3) return AnchorSide::kEnd;
  return AnchorSide::kMiddle;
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
  const AnchorPlace place = PlaceOf(layout.anchor);
  return QPoint(Clamped(Edge(place.column, canvas.width(), box.width(), x), reach),
                Clamped(Edge(place.row, canvas.height(), box.height(), y), reach));
}

QPointF OffsetToBox(const StampLayout& layout, const QSize& image, const QRectF& box) {
  const AnchorPlace place = PlaceOf(layout.anchor);
  const QPointF pixels(Offset(place.column, image.width(), box.width(), box.left()),
                       Offset(place.row, image.height(), box.height(), box.top()));
  if (layout.unit == StampLayout::Unit::kPixels) return pixels;
  // The divisor is at least 1, so an empty image causes no division by zero.
  return pixels * (100.0 / std::max(std::min(image.width(), image.height()), 1));
}

Anchor NearestAnchor(const QRectF& box, const QSize& image) {
  return AnchorAt(Third(box.center().x(), image.width()), Third(box.center().y(), image.height()));
}

StampLayout FittedLayout(const QRectF& box, const QSize& design, double size) {
  StampLayout layout;
  layout.anchor = NearestAnchor(box, design);
  layout.unit = StampLayout::Unit::kShorterSidePercent;
  // OffsetToBox reads the anchor and the unit, so both must be set before this call.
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
  // Exactly half showing does not count as cut: a 100 by 10 box with 50 columns on the canvas
  // compares 1000 < 1000.
  return shown * 2 < area;
}
