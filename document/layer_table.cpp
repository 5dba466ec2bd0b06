// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/layer_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>

namespace {

struct ColumnInfo {
  const char* title;
  Qt::Alignment alignment;
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// Indexed by column number, so the order must follow LayerColumn, LayoutColumn and EffectColumn. A
// missing entry would still compile and leave a null title at the end.
constexpr std::array<ColumnInfo, kAllColumnCount> kColumns = {{
    {"No.", kLeft},          {"Type", kCentre},
    {"Position-X", kLeft},   {"Position-Y", kLeft},
    {"Size", kCentre},       {"T-Color", kLeft},
    {"T-Type", kLeft},       {"T-Mode", kLeft},
    {"T-TF", kLeft},         {"T-Text", kLeft},
    {"T-Tp", kLeft},         {"P-Zoom", kLeft},
    {"P-Rotate", kLeft},     {"L-Anchor", kCentre},
    {"L-Unit", kCentre},     {"L-X", kLeft},
    {"L-Y", kLeft},          {"L-Size", kLeft},
    {"Design", kLeft},       {"E-Template", kCentre},
    {"E-Outline", kLeft},    {"E-OutlineColor", kLeft},
    {"E-ShadowX", kLeft},    {"E-ShadowY", kLeft},
    {"E-ShadowBlur", kLeft}, {"E-ShadowColor", kLeft},
    {"E-BoxPadding", kLeft}, {"E-BoxRadius", kLeft},
    {"E-BoxColor", kLeft},   {"E-Turn", kCentre},
    {"E-Tile", kCentre},     {"E-TileGapX", kLeft},
    {"E-TileGapY", kLeft},   {"E-TileAngle", kLeft},
}};

bool ValidColumn(int column) { return column >= 0 && column < kAllColumnCount; }

// Strictly ascending: an equal pair fails too, so this also rules out duplicates. Empty and
// single-element lists pass.
bool Ascending(const QVector<int>& indices) {
  for (qsizetype k = 1; k < indices.size(); ++k) {
    if (indices[k] <= indices[k - 1]) return false;
  }
  return true;
}

/// Whether the indices are one run without gaps.
bool OneRun(const QVector<int>& indices) {
  // Holds only for strictly ascending indices: 3, 4, 5 gives 5 - 3 = 2 = 3 - 1, while 3, 5 gives 2
  // against 1.
  return indices.isEmpty() || indices.last() - indices.first() == indices.size() - 1;
}

}  // namespace

LayerTable::LayerTable(QObject* parent) : QAbstractTableModel(parent) {}

int LayerTable::RowCount() const { return static_cast<int>(rows_.size()); }

int LayerTable::AppendRow() {
  const int row = RowCount();
  // Qt needs the begin call before the rows change and the end call after, with the range given as
  // first and last index, both included.
  beginInsertRows({}, row, row);
  rows_.append(LayerRow{});
  endInsertRows();
  return row;
}

int LayerTable::AppendRow(const LayerRow& row) {
  const int index = RowCount();
  beginInsertRows({}, index, index);
  rows_.append(row);
  endInsertRows();
  return index;
}

void LayerTable::SetCellText(int row, int column, const QString& text) {
  if (!Contains(row, column)) return;
  rows_[row].Cell(column) = text;
  const QModelIndex changed = index(row, column);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

QString LayerTable::CellText(int row, int column) const {
  if (!Contains(row, column)) return {};
  return rows_[row].Cell(column);
}

void LayerTable::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  beginRemoveRows({}, row, row);
  rows_.removeAt(row);
  endRemoveRows();
}

void LayerTable::DeleteAllRows() { ReplaceRows({}); }

void LayerTable::ReplaceRows(QVector<LayerRow> rows) {
  // A reset makes views read everything again and invalidates persistent indexes, so selections do
  // not survive it.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void LayerTable::SetRow(int row, const LayerRow& cells) {
  if (row < 0 || row >= RowCount()) return;
  rows_[row] = cells;
  emit dataChanged(index(row, 0), index(row, kAllColumnCount - 1), {Qt::DisplayRole});
}

void LayerTable::InsertRows(const QVector<int>& at, const QVector<LayerRow>& rows) {
  if (at.isEmpty() || at.size() != rows.size() || !Ascending(at) || at.first() < 0) return;
  for (qsizetype k = 0; k < at.size(); ++k) {
    // By the time row k goes in, k rows have been added, so the limit grows with k. With 3 rows,
    // {3, 4} fits and {3, 5} does not. Every index is checked before the first change, so a
    // refused call leaves the table as it was.
    if (at[k] > RowCount() + k) return;
  }
  const bool run = OneRun(at);
  if (run) {
    beginInsertRows({}, at.first(), at.last());
  } else {
    // One insert notification can only describe a gapless range; scattered rows are reported as a
    // reset.
    beginResetModel();
  }
  // In ascending order each index is already the final one, since later rows land behind it: X and
  // Y at {0, 2} turn A, B into X, A, Y, B.
  for (qsizetype k = 0; k < at.size(); ++k) rows_.insert(at[k], rows[k]);
  if (run) {
    endInsertRows();
  } else {
    endResetModel();
  }
}

void LayerTable::RemoveRows(const QVector<int>& rows) {
  // Being ascending, the list needs only its first and last index checked against the table.
  if (rows.isEmpty() || !Ascending(rows) || rows.first() < 0 || rows.last() >= RowCount()) {
    return;
  }
  const bool run = OneRun(rows);
  if (run) {
    beginRemoveRows({}, rows.first(), rows.last());
  } else {
    beginResetModel();
  }
  // Back to front, so a removal does not shift the indices still to be removed.
  for (qsizetype k = rows.size() - 1; k >= 0; --k) rows_.removeAt(rows[k]);
  if (run) {
    endRemoveRows();
  } else {
    endResetModel();
  }
}

bool LayerTable::CanMoveRows(const QVector<int>& rows, int step) const {
  if (rows.isEmpty() || !Ascending(rows) || (step != -1 && step != 1)) return false;
  // Only the end row in the direction of the step can leave the table. If it would, the whole move
  // is refused: {0, 2} cannot go up although row 2 could.
  return rows.first() + std::min(step, 0) >= 0 && rows.last() + std::max(step, 0) < RowCount();
}

void LayerTable::MoveRows(const QVector<int>& rows, int step) {
  if (!CanMoveRows(rows, step)) return;
  // from[new index] = old index: each run of moved rows shifts by one and the neighbour it
  // passes takes the place at its other end.
  QVector<int> from(RowCount());
  // Starts as "every row stays", so rows that no run touches keep their place.
  std::iota(from.begin(), from.end(), 0);
  for (qsizetype start = 0; start < rows.size();) {
    qsizetype end = start;
    while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1) ++end;
    const int first = rows[start];
    const int last = rows[end];
    // Moving {1, 2} up gives from[0] = 1 and from[1] = 2, then from[2] = 0 below: A, B, C, D
    // becomes B, C, A, D. Separate runs have an unmoved row between them, so they never write the
    // same entry.
    for (int old = first; old <= last; ++old) from[old + step] = old;
    if (step < 0) {
      from[last] = first - 1;
    } else {
      from[first] = last + 1;
    }
    start = end + 1;
  }
  // Has to be sent before the rows change, so that views can save their state as persistent
  // indexes.
  emit layoutAboutToBeChanged();
  // The inverse of `from`: the new index of each old row, needed to carry the persistent indexes
  // over.
  QVector<int> to(RowCount());
  QVector<LayerRow> moved(RowCount());
  for (int row = 0; row < RowCount(); ++row) {
    moved[row] = rows_[from[row]];
    to[from[row]] = row;
  }
  rows_ = std::move(moved);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  // Each persistent index follows its row's data and keeps its column; this is what makes
  // selections move along.
  for (const QModelIndex& old : before) after.append(index(to[old.row()], old.column()));
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

QString LayerTable::ColumnTitle(int column) {
  if (!ValidColumn(column)) return {};
  return QString::fromLatin1(kColumns[static_cast<std::size_t>(column)].title);
}

Qt::Alignment LayerTable::ColumnAlignment(int column) {
  return ValidColumn(column) ? kColumns[static_cast<std::size_t>(column)].alignment : kLeft;
}

int LayerTable::rowCount(const QModelIndex& parent) const {
  // Cells have no children, so a valid parent has no rows; only the root holds the list.
  return parent.isValid() ? 0 : RowCount();
}

int LayerTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount();
}

QVariant LayerTable::data(const QModelIndex& index, int role) const {
  // The parameter hides the index() method here. Roles other than display and alignment, the edit
  // role included, give an empty value.
  if (!index.isValid() || !Contains(index.row(), index.column())) return {};
  switch (role) {
    case Qt::DisplayRole:
      return CellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(index.column()));
    default:
      return {};
  }
}

QVariant LayerTable::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers get no text: a row's number is shown from its own first cell.
  if (orientation != Qt::Horizontal || !ValidColumn(section)) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ColumnTitle(section);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(section));
    default:
      return {};
  }
}

// LayerRow::Cell does not check its column, so the cell accessors must pass this test before they
// call it.
bool LayerTable::Contains(int row, int column) const {
  return row >= 0 && row < RowCount() && ValidColumn(column);
}
