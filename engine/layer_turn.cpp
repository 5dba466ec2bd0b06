// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/layer_turn.h"

#include <QPolygonF>
#include <QTransform>
#include <cmath>

namespace {

// Reduces angles to one turn, picks the point a mark turns around, and maps rectangles forward
// (TurnedBox) or back (TurnReach) through this transform. QTransform products apply left to right:
// the pivot moves to the origin, the turn happens there, then it moves back, so the pivot stays
// fixed.
QTransform TurnAround(const QPointF& pivot, double degrees) {
  return QTransform::fromTranslate(-pivot.x(), -pivot.y()) * QTransform().rotate(degrees) *
         QTransform::fromTranslate(pivot.x(), pivot.y());
}

double Along(AnchorSide side, double start, double middle, double end) {
  switch (side) {
    case AnchorSide::kStart:
      return start;
    case AnchorSide::kMiddle:
      return middle;
    case AnchorSide::kEnd:
      return end;
  }
  return start;
}

}  // namespace

double TurnDegrees(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // fmod keeps the sign of its input, so -450 gives -90, which the next line lifts to 270.
  const double reduced = std::fmod(degrees, 360.0);
  return reduced < 0 ? reduced + 360.0 : reduced;
}

double MarkDegrees(const StampEffects& effects) {
  double degrees = effects.angle ? TurnDegrees(*effects.angle) : 0;
  if (effects.tiling) degrees += TurnDegrees(effects.tiling->angle);
  // Two reduced angles can pass a full turn together: 350 plus 20 is 370, drawn as 10.
  return TurnDegrees(degrees);
}

bool TurnsOrTiles(const StampEffects& effects) {
  return effects.angle.has_value() || effects.tiling.has_value();
}

QPointF TurnPivot(Anchor anchor, const QRectF& box) {
  const AnchorPlace place = PlaceOf(anchor);
  // QRectF's right() is left plus width, so a box from 10 of width 20 ends at 30, not 29 as with
  // QRect.
  return QPointF(Along(place.column, box.left(), box.center().x(), box.right()),
                 Along(place.row, box.top(), box.center().y(), box.bottom()));
}

Anchor TurnAnchor(const PassLayer& layer) {
  return layer.layout ? layer.layout->anchor : Anchor::kFree;
}

QRect TurnedBox(const QRectF& box, const QPointF& pivot, double degrees) {
  if (degrees == 0 || box.isEmpty()) return box.toAlignedRect();
  return TurnAround(pivot, degrees).mapRect(box).toAlignedRect();
}

QRect TurnReach(const QSize& canvas, const QPointF& pivot, double degrees) {
  const QRectF rect(QPointF(0, 0), QSizeF(canvas));
  if (degrees == 0) return rect.toAlignedRect();
  // The opposite angle undoes the mark's turn; the extra pixel on each side leaves room for
  // rounding and smoothed edges.
  return TurnAround(pivot, -degrees).mapRect(rect).toAlignedRect().adjusted(-1, -1, 1, 1);
}
