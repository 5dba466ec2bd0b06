// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/tile_grid.h"

#include <QRect>
#include <QRectF>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "engine/layer_turn.h"

namespace {

// A gap in pixels: not less than 0 and not more than a step that puts one mark on the canvas.
double CleanGap(double gap, const QSize& canvas) {
  if (std::isnan(gap)) return 0;
  return std::clamp(gap, 0.0, 2.0 * (canvas.width() + canvas.height()));
}

// The rows and columns of the grid that can reach the canvas.
struct Span {
  double first_column = 0, last_column = 0, first_row = 0, last_row = 0;
  double Count() const { return (last_column - first_column + 1) * (last_row - first_row + 1); }
};

// Grid coordinates of every copy whose `drawn` image meets the canvas lie within the turned-back
// corners of the region its top-left corner can take.
Span SpanOf(const QTransform& to_grid, const QSize& drawn, const QSize& canvas) {
  const QRectF corners(QPointF(-drawn.width(), -drawn.height()),
                       QPointF(canvas.width(), canvas.height()));
  const QRectF grid = to_grid.mapRect(corners);
  // A shifted row reaches half a column further on either side.
  return Span{std::floor(grid.left()) - 1, std::ceil(grid.right()) + 1, std::floor(grid.top()),
              std::ceil(grid.bottom())};
}

}  // namespace

QVector<QPoint> TilePositions(const StampTiling& tiling, const QPointF& origin, const QSizeF& cell,
                              const QSize& drawn, const QSize& canvas) {
  if (cell.width() < 1 || cell.height() < 1 || drawn.isEmpty() || canvas.isEmpty()) return {};
  if (!std::isfinite(origin.x()) || !std::isfinite(origin.y())) return {};
  double step_x = cell.width() + CleanGap(tiling.gap_x, canvas);
  double step_y = cell.height() + CleanGap(tiling.gap_y, canvas);
  const double degrees = TurnDegrees(tiling.angle);
  const bool diagonal = tiling.pattern == StampTiling::Pattern::kDiagonal;

  // Grid coordinates: columns along the turned x axis, rows along the turned y axis, from the
  // mark itself. Too many copies widen both steps alike.
  QTransform to_grid;
  Span span;
  for (;;) {
    to_grid = QTransform::fromTranslate(-origin.x(), -origin.y()) * QTransform().rotate(-degrees) *
              QTransform::fromScale(1 / step_x, 1 / step_y);
    span = SpanOf(to_grid, drawn, canvas);
    const double count = span.Count();
    if (count <= kMaxTiles) break;
    const double widen = std::max(std::sqrt(count / kMaxTiles), 1.05);
    step_x *= widen;
    step_y *= widen;
  }
  const QTransform to_canvas = to_grid.inverted();
  const QRect canvas_rect(QPoint(0, 0), canvas);
  QVector<QPoint> corners;
  for (double row = span.first_row; row <= span.last_row; ++row) {
    const bool shifted = diagonal && std::fmod(std::abs(row), 2.0) == 1.0;
    for (double column = span.first_column; column <= span.last_column; ++column) {
      const QPointF at = to_canvas.map(QPointF(column + (shifted ? 0.5 : 0.0), row));
      const QPoint corner(static_cast<int>(std::lround(at.x())),
                          static_cast<int>(std::lround(at.y())));
      if (QRect(corner, drawn).intersects(canvas_rect)) corners.append(corner);
    }
  }
  return corners;
}
