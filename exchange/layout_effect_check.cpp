// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/layout_effect_check.h"

#include "document/row_effects.h"
#include "document/row_layout.h"

namespace {

// Long enough to recognise a value, short enough for one line of a message.
constexpr qsizetype kShownValueLength = 40;

QString Shown(const QString& value) {
  if (value.size() <= kShownValueLength) return value;
  return value.left(kShownValueLength) + QStringLiteral("…");
}

}  // namespace

std::optional<QString> LayoutOrEffectProblemOfRows(const QVector<LayerRow>& rows,
                                                   const std::function<QString(int column)>& name) {
  for (qsizetype i = 0; i < rows.size(); ++i) {
    std::optional<LayoutProblem> problem;
    if (rows[i].HasLayoutCells()) ReadRowLayout(rows[i], &problem);
    if (!problem && rows[i].HasEffectCells()) ReadRowEffects(rows[i], &problem);
    if (!problem) continue;
    return QStringLiteral("layer %1: %2 \"%3\" %4")
        .arg(i + 1)
        .arg(name(problem->column), Shown(rows[i].Cell(problem->column)), problem->reason);
  }
  return std::nullopt;
}
