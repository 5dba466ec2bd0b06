/*
 * Turns the first layout cell that cannot be read into one line of text for the user, passing over
 * rows that hold no layout cells.
 */
#include "exchange/layout_check.h"

#include "document/row_layout.h"

namespace {

// Long enough to recognise a value, short enough for one line of a message.
constexpr qsizetype kShownValueLength = 40;

QString Shown(const QString& value) {
  if (value.size() <= kShownValueLength) return value;
  return value.left(kShownValueLength) + QStringLiteral("…");
}

}  // namespace

std::optional<QString> LayoutProblemOfRows(const QVector<LayerRow>& rows,
                                           const std::function<QString(int column)>& name) {
  for (qsizetype i = 0; i < rows.size(); ++i) {
    if (!rows[i].HasLayoutCells()) continue;
    std::optional<LayoutProblem> problem;
    ReadRowLayout(rows[i], &problem);
    if (!problem) continue;
    // The three texts go in through one arg call, so a "%4" inside a cell's value is not taken for
    // a placeholder.
    return QStringLiteral("layer %1: %2 \"%3\" %4")
        .arg(i + 1)
        .arg(name(problem->column), Shown(rows[i].Cell(problem->column)), problem->reason);
  }
  return std::nullopt;
}
