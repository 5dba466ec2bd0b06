// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "fuzz/row_difference.h"

// Compares two row lists cell by cell and describes the first difference, or returns empty when
// they match. Sizes are compared first, so one index is valid for both lists.
QString RowDifference(const QVector<LayerRow>& before, const QVector<LayerRow>& after) {
  if (before.size() != after.size()) {
    return QStringLiteral("%1 rows became %2").arg(before.size()).arg(after.size());
  }
  for (qsizetype row = 0; row < before.size(); ++row) {
    for (int cell = 0; cell < kLayerColumnCount; ++cell) {
      const QString& was = before[row].cells[cell];
      const QString& is = after[row].cells[cell];
      if (was != is) {
        // Rows count from 1 and cells from 0, so the very first cell is "row 1, cell 0". Both
        // texts go into one arg() call, so a "%4" inside a cell is not taken for a placeholder.
        return QStringLiteral("row %1, cell %2: \"%3\" became \"%4\"")
            .arg(row + 1)
            .arg(cell)
            .arg(was.left(80), is.left(80));
      }
    }
  }
  return {};
}
