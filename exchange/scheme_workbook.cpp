// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/scheme_workbook.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "document/layer_table.h"
#include "exchange/layout_effect_check.h"
#include "exchange/xlsx_package.h"
#include "exchange/xlsx_sheet_reader.h"
#include "exchange/xlsx_text.h"
#include "exchange/xlsx_writer.h"

namespace {

// A sheet row takes well under this as spreadsheet programs write it (the export's 13
// shared-string cells about 600 bytes), so a sheet of the most layer rows a list holds, titles
// included, stays under the sheet part's limit. The sheet is streamed: the limit bounds the
// reading time of a hostile file, not the memory.
constexpr qint64 kSheetRowBytes = 2048;

// At least what the shared strings part takes for the texts: each distinct text once, escaped,
// with room for its XML escapes and its element.
qint64 SharedStringsBytes(const QVector<QStringList>& grid) {
  QSet<QString> texts;
  qint64 bytes = 0;
  for (const QStringList& row : grid) {
    for (const QString& text : row) {
      if (text.isEmpty() || texts.contains(text)) continue;
      texts.insert(text);
      const QString escaped = EscapeXlsxText(text);
      bytes += escaped.toUtf8().size() + 4 * (escaped.count(u'&') + escaped.count(u'<') +
                                              escaped.count(u'>') + escaped.count(u'"'));
      bytes += 48;  // <si><t xml:space="preserve"></t></si>
    }
  }
  return bytes;
}

// Blank: nothing left once ASCII spaces and full-width spaces are taken out.
bool IsBlank(QStringView text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c == u' ' || c == QChar(0x3000); });
}

QString CellOf(const QVector<QString>& cells, int column) {
  return column < cells.size() ? cells[column] : QString();
}

// The columns that count for the scheme rules (K titles, blank rows): a to z, those with a
// single-letter address.
constexpr int kSchemeColumnLimit = 26;

// The layout or effect column a title past the 13 names; -1 for none.
int LayoutColumnTitled(const QString& title) {
  for (int column = kLayerColumnCount; column < kAllColumnCount; ++column) {
    if (title == LayerTable::ColumnTitle(column)) return column;
  }
  return -1;
}

// The scheme rules over the rows of a sheet as they come: K titles from row 1 up to the first
// blank one, then data rows 2, 3, ... up to the first whose first K cells are all blank.
class SchemeSheetScan {
 public:
  bool Visit(const SheetRow& sheet_row) {
    const int row = sheet_row.number;
    const QVector<QString>& cells = sheet_row.cells;
    if (row < next_row_) {
      failure_ = Failure{
          FailureKind::kMalformed, 0,
          QStringLiteral("the file is damaged (the rows of its first sheet are out of order)")};
      return false;
    }
    if (row > next_row_) return false;  // the missing row is blank (row 1 missing: no titles)
    ++next_row_;
    if (row == 1) {
      while (column_count_ < kSchemeColumnLimit && !IsBlank(CellOf(cells, column_count_))) {
        ++column_count_;
      }
      NoteUnsavedResults(sheet_row, column_count_ + 1);  // the blank title that ended them too
      // Layout and effect columns are found by their titles, so a sheet holds only those it
      // uses; they may run on past z, up to the first blank title.
      int titled = column_count_;
      if (titled == kSchemeColumnLimit) {
        while (titled < kSheetColumnLimit && !IsBlank(CellOf(cells, titled))) ++titled;
      }
      for (int j = kLayerColumnCount; j < titled; ++j) {
        const int column = LayoutColumnTitled(CellOf(cells, j).trimmed());
        if (column >= 0) layout_columns_.append({j, column});
      }
      return column_count_ > 0;
    }
    QString joined;
    for (int j = 0; j < column_count_; ++j) joined += CellOf(cells, j);
    if (IsBlank(joined)) {
      NoteUnsavedResults(sheet_row, column_count_);  // they ended the import
      return false;
    }
    if (rows_.size() == kMaxLayerRows) {
      failure_ =
          Failure{FailureKind::kTooLarge, 0,
                  QStringLiteral("the first sheet holds more than the %1 rows a layer list holds")
                      .arg(kMaxLayerRows)};
      return false;
    }
    const int kept = std::min(column_count_, kLayerColumnCount);
    NoteUnsavedResults(sheet_row, kept);
    LayerRow layer;
    for (int j = 0; j < kept; ++j) layer.cells[j] = CellOf(cells, j);
    for (const auto& [sheet_column, column] : layout_columns_) {
      if (sheet_row.unsaved_results & (quint64{1} << sheet_column)) {
        unsaved_results_ << CellAddress(sheet_row.number - 1, sheet_column);
      }
      layer.Cell(column) = CellOf(cells, sheet_column);
    }
    rows_.append(std::move(layer));
    return true;
  }

  const QStringList& unsaved_results() const { return unsaved_results_; }
  const std::optional<Failure>& failure() const { return failure_; }
  QVector<LayerRow> TakeRows() { return std::move(rows_); }

 private:
  // Names the cells among the first `columns` whose formulas were saved without a result.
  void NoteUnsavedResults(const SheetRow& row, int columns) {
    for (int j = 0; j < std::min(columns, kSchemeColumnLimit); ++j) {
      if (row.unsaved_results & (quint64{1} << j)) {
        unsaved_results_ << CellAddress(row.number - 1, j);
      }
    }
  }

  int next_row_ = 1;
  int column_count_ = 0;
  QVector<std::pair<int, int>> layout_columns_;  ///< sheet column, layer column
  QVector<LayerRow> rows_;
  QStringList unsaved_results_;
  std::optional<Failure> failure_;
};

}  // namespace

Result<void> WriteSchemeWorkbook(const QVector<LayerRow>& rows, const QString& path) {
  if (rows.size() > kMaxLayerRows) {
    return Failure{
        FailureKind::kTooLarge, 0,
        QStringLiteral("the layer list holds %1 rows, more than the %2 a scheme workbook holds")
            .arg(rows.size())
            .arg(kMaxLayerRows)};
  }
  QVector<QStringList> grid;
  if (!rows.isEmpty()) {
    // The 13 columns, then each layout or effect column that some row has a value in.
    QVector<int> columns;
    for (int column = 0; column < kAllColumnCount; ++column) {
      const bool used = column < kLayerColumnCount ||
                        std::any_of(rows.begin(), rows.end(), [column](const LayerRow& row) {
                          return !row.Cell(column).isEmpty();
                        });
      if (used) columns.append(column);
    }
    grid.reserve(rows.size() + 1);
    QStringList titles;
    for (int column : columns) titles << LayerTable::ColumnTitle(column);
    grid.append(titles);
    for (const LayerRow& row : rows) {
      QStringList cells;
      for (int column : columns) cells << row.Cell(column);
      grid.append(cells);
    }
  }
  // The import reads the shared strings whole, under a limit: a list whose texts would pass it is
  // refused here rather than written as a workbook that cannot be read back.
  if (SharedStringsBytes(grid) > kXlsxSharedStringsLimit) {
    return Failure{
        FailureKind::kTooLarge, 0,
        QStringLiteral(
            "the texts of the layer list take more than the %1 MB a scheme workbook holds")
            .arg(kXlsxSharedStringsLimit / (1024 * 1024))};
  }
  return WriteTextWorkbook(grid, path);
}

qint64 SchemeSheetPartLimit() { return (kMaxLayerRows + 1) * kSheetRowBytes; }

QString UnsavedResultsNote(const QStringList& cells) {
  constexpr qsizetype kNamed = 10;
  QString names = cells.mid(0, kNamed).join(QStringLiteral(", "));
  if (cells.size() > kNamed) names += QStringLiteral(" and %1 more").arg(cells.size() - kNamed);
  return QStringLiteral(
             "the formulas of the cells %1 were saved without their results (as some "
             "programs write them) and were read as empty text")
      .arg(names);
}

Result<QVector<LayerRow>> ReadSchemeWorkbook(const QString& path, QStringList* unsaved_results) {
  const Result<XlsxFirstSheet> sheet = ReadXlsxFirstSheet(path);
  if (!sheet) return sheet.Why();
  SchemeSheetScan scan;
  const Result<void> read =
      ReadSheetRows(*sheet, ZipLimits{.max_part_size = SchemeSheetPartLimit()},
                    [&scan](const SheetRow& row) { return scan.Visit(row); });
  if (!read) return read.Why();
  if (scan.failure()) return *scan.failure();
  if (unsaved_results) *unsaved_results = scan.unsaved_results();
  QVector<LayerRow> rows = scan.TakeRows();
  if (const std::optional<QString> problem =
          LayoutOrEffectProblemOfRows(rows, LayerTable::ColumnTitle)) {
    return Failure{FailureKind::kMalformed, 0, *problem};
  }
  return rows;
}
