#include "exchange/scheme_workbook.h"

#include <QStringList>
#include <algorithm>

#include "document/layer_table.h"
#include "exchange/xlsx_package.h"
#include "exchange/xlsx_sheet_reader.h"
#include "exchange/xlsx_writer.h"

namespace {

// Blank: nothing left once ASCII spaces and full-width spaces are taken out.
bool IsBlank(QStringView text) {
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c == u' ' || c == QChar(0x3000); });
}

QString CellOf(const QVector<QString>& cells, int column) {
  return column < cells.size() ? cells[column] : QString();
}

// The scheme rules over the rows of a sheet as they come: K titles from row 1 up to the first
// blank one, then data rows 2, 3, ... up to the first whose first K cells are all blank.
class SchemeSheetScan {
 public:
  bool Visit(int row, const QVector<QString>& cells) {
    if (row < next_row_) {
      failure_ = QStringLiteral(
          "the file is damaged (the rows of its first sheet are out of "
          "order)");
      return false;
    }
    if (row > next_row_) return false;  // the missing row is blank (row 1 missing: no titles)
    ++next_row_;
    if (row == 1) {
      while (column_count_ < kSheetColumnLimit && !IsBlank(CellOf(cells, column_count_))) {
        ++column_count_;
      }
      return column_count_ > 0;
    }
    QString joined;
    for (int j = 0; j < column_count_; ++j) joined += CellOf(cells, j);
    if (IsBlank(joined)) return false;
    LayerRow layer;
    for (int j = 0; j < std::min(column_count_, kLayerColumnCount); ++j) {
      layer.cells[j] = CellOf(cells, j);
    }
    rows_.append(std::move(layer));
    return true;
  }

  const std::optional<QString>& failure() const { return failure_; }
  QVector<LayerRow> TakeRows() { return std::move(rows_); }

 private:
  int next_row_ = 1;
  int column_count_ = 0;
  QVector<LayerRow> rows_;
  std::optional<QString> failure_;
};

}  // namespace

bool WriteSchemeWorkbook(const QVector<LayerRow>& rows, const QString& path, QString* error) {
  QVector<QStringList> grid;
  if (!rows.isEmpty()) {
    grid.reserve(rows.size() + 1);
    QStringList titles;
    for (int column = 0; column < kLayerColumnCount; ++column) {
      titles << LayerTable::ColumnTitle(column);
    }
    grid.append(titles);
    for (const LayerRow& row : rows) grid.append(QStringList(row.cells.begin(), row.cells.end()));
  }
  return WriteTextWorkbook(grid, path, error);
}

std::optional<QVector<LayerRow>> ReadSchemeWorkbook(const QString& path, QString* error) {
  const auto sheet = ReadXlsxFirstSheet(path, error);
  if (!sheet) return std::nullopt;
  SchemeSheetScan scan;
  const bool read = ReadSheetRows(
      *sheet, [&scan](int row, const QVector<QString>& cells) { return scan.Visit(row, cells); },
      error);
  if (!read) return std::nullopt;
  if (scan.failure()) {
    if (error) *error = *scan.failure();
    return std::nullopt;
  }
  return scan.TakeRows();
}
