// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/row_layout.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Converts the layout cells of a list row to a StampLayout and a design size, and back. Its Reader
// trims cells, checks numbers against a limit and keeps the first problem found, while a bad cell
// simply leaves its default in the result. The layout and the design size are read independently,
// so a row may have either one alone. The writer leaves out values that the reader would refuse,
// such as a size of 0.
const QString kPixelUnit = QStringLiteral("px");
const QString kPercentUnit = QStringLiteral("%");

class Reader {
 public:
  explicit Reader(const LayerRow& row) : row_(row) {}

  QString Text(int column) const { return row_.Cell(column).trimmed(); }

  void Fail(int column, const QString& reason) {
    if (!problem_) problem_ = LayoutProblem{column, reason};
  }

  // A decimal number within ±limit (0 < value <= limit for a size); nothing for an empty cell.
  std::optional<double> Number(int column, double limit, bool size) {
    const QString text = Text(column);
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
      Fail(column, QStringLiteral("is not a number"));
    } else if (size && value <= 0) {
      // Sizes have a lower bound of their own because 0 in StampLayout::size stands for the
      // layer's own size, which a cell expresses by being empty.
      Fail(column, QStringLiteral("is not a size above 0"));
    } else if (std::abs(value) > limit) {
      Fail(column, QStringLiteral("is beyond %1").arg(limit));
    } else {
      return value;
    }
    return std::nullopt;
  }

  std::optional<LayoutProblem> problem_;

 private:
  const LayerRow& row_;
};

std::optional<int> WholeNumber(const QString& text, int low, int high) {
  bool ok = false;
  const int value = text.toInt(&ok);
  // toInt clears ok on overflow too, so a number of twenty digits is refused rather than wrapped.
  if (!ok || value < low || value > high) return std::nullopt;
  return value;
}

QString NumberText(double value) { return QString::number(value, 'g', 12); }

}  // namespace

RowLayout ReadRowLayout(const LayerRow& row, std::optional<LayoutProblem>* problem) {
  Reader reader(row);
  RowLayout result;
  bool given = false;
  // Relies on the anchor, unit, offset and size columns being numbered without gaps. The design
  // column is not among them, so a design alone makes no layout.
  for (int column = kAnchorColumn; column <= kLayoutSizeColumn; ++column) {
    given = given || !reader.Text(column).isEmpty();
  }
  if (given) {
    StampLayout layout;
    if (const QString text = reader.Text(kAnchorColumn); !text.isEmpty()) {
      const std::optional<int> anchor = WholeNumber(text, kFreeAnchor, kLastAnchor);
      if (anchor) {
        // The dereference depends on WholeNumber having limited the value to
        // kFreeAnchor..kLastAnchor.
        layout.anchor = *AnchorOfNumber(*anchor);
      } else {
        reader.Fail(kAnchorColumn, QStringLiteral("is not an anchor (a whole number from 0 to 9)"));
      }
    }
    // The unit is read before the numbers because it sets their limit: 1500 is fine as pixels but
    // beyond the 1000 allowed for percent.
    const QString unit = reader.Text(kUnitColumn);
    if (unit.compare(kPercentUnit) == 0) {
      layout.unit = StampLayout::Unit::kShorterSidePercent;
    } else if (!unit.isEmpty() && unit.compare(kPixelUnit, Qt::CaseInsensitive) != 0) {
      reader.Fail(kUnitColumn, QStringLiteral("is not a unit (px or %)"));
    }
    const double limit =
        layout.unit == StampLayout::Unit::kPixels ? kMaxLayoutPixels : kMaxLayoutPercent;
    layout.x = reader.Number(kOffsetXColumn, limit, false).value_or(0);
    layout.y = reader.Number(kOffsetYColumn, limit, false).value_or(0);
    layout.size = reader.Number(kLayoutSizeColumn, limit, true).value_or(0);
    result.layout = layout;
  }
  if (const QString text = reader.Text(kDesignColumn); !text.isEmpty()) {
    // Accepts "1920x1080", "1920 X 1080" and "1920×1080" alike. The text is already trimmed, so
    // the anchors need not allow for blanks outside.
    static const QRegularExpression kSize(QStringLiteral("^(\\d+)\\s*[xX×]\\s*(\\d+)$"));
    const QRegularExpressionMatch match = kSize.match(text);
    const int limit = static_cast<int>(kMaxLayoutPixels);
    const std::optional<int> width =
        match.hasMatch() ? WholeNumber(match.captured(1), 1, limit) : std::nullopt;
    const std::optional<int> height =
        match.hasMatch() ? WholeNumber(match.captured(2), 1, limit) : std::nullopt;
    // One side out of range spoils the pair: "0x600" leaves the design size empty and is reported.
    if (width && height) {
      result.design = QSize(*width, *height);
    } else {
      reader.Fail(
          kDesignColumn,
          QStringLiteral("is not an image size (width x height, each from 1 to %1)").arg(limit));
    }
  }
  if (problem) *problem = reader.problem_;
  return result;
}

void WriteRowLayout(LayerRow& row, const std::optional<StampLayout>& layout, const QSize& design) {
  for (QString& cell : row.layout) cell.clear();
  if (layout) {
    row.Cell(kAnchorColumn) = QString::number(AnchorNumber(layout->anchor));
    row.Cell(kUnitColumn) = layout->unit == StampLayout::Unit::kPixels ? kPixelUnit : kPercentUnit;
    row.Cell(kOffsetXColumn) = NumberText(layout->x);
    row.Cell(kOffsetYColumn) = NumberText(layout->y);
    // A written "0" would be reported on the next read as not a size above 0.
    if (layout->size > 0) row.Cell(kLayoutSizeColumn) = NumberText(layout->size);
  }
  // QSize counts as empty when either side is 0 or less, which covers the default of -1 by -1.
  if (!design.isEmpty()) {
    row.Cell(kDesignColumn) = QStringLiteral("%1x%2").arg(design.width()).arg(design.height());
  }
}
