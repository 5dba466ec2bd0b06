// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>

#include "document/layer_row.h"

/// A row whose 13 cells start with `cells`, in column order; the rest stay empty, and texts past
/// the 13th are dropped.
inline LayerRow RowOfCells(const QStringList& cells) {
  LayerRow row;
  for (int column = 0; column < cells.size() && column < kLayerColumnCount; ++column) {
    row.Cell(column) = cells[column];
  }
  return row;
}

/// `row` with one cell's text replaced.
inline LayerRow WithCell(LayerRow row, int column, const QString& text) {
  row.Cell(column) = text;
  return row;
}
