// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QSize>
#include <QString>
#include <optional>

#include "document/layer_row.h"
#include "engine/stamp_layout.h"

/// What a row's layout cells say: a layout when any of the anchor, unit, offset or size cells
/// holds something (empty ones read as free, pixels, 0 and the layer's own size), and the design
/// size when its cell holds one.
struct RowLayout {
  std::optional<StampLayout> layout;
  QSize design;
};

/// A layout cell that holds what no layout means, and why.
struct LayoutProblem {
  int column = 0;  ///< kAnchorColumn..kDesignColumn
  QString reason;  ///< "is not an anchor (a whole number from 0 to 9)", ...
};

/// The largest percentage of the shorter side an offset or size may have, and the largest pixel
/// value; beyond them a value is a mistake, not a mark.
inline constexpr double kMaxLayoutPercent = 1000;
inline constexpr double kMaxLayoutPixels = 1'000'000;

/// Reads the row's layout cells (blanks around a value are allowed; the unit is "px" or "%",
/// numbers are decimal with a point, the design "WxH"). A cell that holds a bad value is left out
/// of the result and, with `problem` given, the first one is described there.
RowLayout ReadRowLayout(const LayerRow& row, std::optional<LayoutProblem>* problem = nullptr);

/// The layout cells' texts for a layout and a design size; cells without a value stay empty.
void WriteRowLayout(LayerRow& row, const std::optional<StampLayout>& layout, const QSize& design);
