// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QVector>

#include "engine/stamp_effects.h"

/// At most this many copies of a mark are drawn over one image: a smaller mark, or one with
/// smaller gaps, gets its gaps widened (keeping their ratio to the mark) until its copies fit.
inline constexpr int kMaxTiles = 1 << 16;

/// Where copies of a turned mark fall when a tiling repeats it over a canvas: the top-left
/// corners, rounded to pixels, of every copy of a `drawn`-sized image that meets the canvas.
/// `origin` is where the mark itself is drawn (the copy in row 0, column 0). Before the grid
/// turns by the tiling's angle, its cells are `cell` (the mark turned by its own angle only) and
/// the gaps between them the tiling's, in pixels; a diagonal pattern shifts every other row by
/// half a step. Gaps that are not a number, or negative, count as 0 (the marks touch); a cell
/// smaller than a pixel draws nothing. Never more than kMaxTiles corners.
QVector<QPoint> TilePositions(const StampTiling& tiling, const QPointF& origin, const QSizeF& cell,
                              const QSize& drawn, const QSize& canvas);
