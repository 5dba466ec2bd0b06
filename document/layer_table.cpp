#include "document/layer_table.h"

#include <array>
#include <cstddef>

namespace {

struct ColumnInfo {
  const char* title;
  int width;
  Qt::Alignment alignment;
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

constexpr std::array<ColumnInfo, kLayerColumnCount> kColumns = {{
    {"No.", 40, kLeft},
    {"Type", 50, kCentre},
    {"Position-X", 75, kLeft},
    {"Position-Y", 75, kLeft},
    {"Size", 50, kCentre},
    {"T-Color", 60, kLeft},
    {"T-Type", 55, kLeft},
    {"T-Mode", 55, kLeft},
    {"T-TF", 100, kLeft},
    {"T-Text", 100, kLeft},
    {"T-Tp", 40, kLeft},
    {"P-Zoom", 50, kLeft},
    {"P-Rotate", 70, kLeft},
}};

bool ValidColumn(int column) { return column >= 0 && column < kLayerColumnCount; }

}  // namespace

LayerTable::LayerTable(QObject* parent) : QAbstractTableModel(parent) {}

int LayerTable::RowCount() const { return static_cast<int>(rows_.size()); }

int LayerTable::AppendRow() {
  const int row = RowCount();
  beginInsertRows({}, row, row);
  rows_.append(LayerRow{});
  endInsertRows();
  return row;
}

void LayerTable::SetCellText(int row, int column, const QString& text) {
  if (!Contains(row, column)) return;
  rows_[row].cells[static_cast<std::size_t>(column)] = text;
  const QModelIndex changed = index(row, column);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

QString LayerTable::CellText(int row, int column) const {
  if (!Contains(row, column)) return {};
  return rows_[row].cells[static_cast<std::size_t>(column)];
}

void LayerTable::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  beginRemoveRows({}, row, row);
  rows_.removeAt(row);
  endRemoveRows();
}

void LayerTable::DeleteAllRows() { ReplaceRows({}); }

void LayerTable::ReplaceRows(QVector<LayerRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

QString LayerTable::ColumnTitle(int column) {
  if (!ValidColumn(column)) return {};
  return QString::fromLatin1(kColumns[static_cast<std::size_t>(column)].title);
}

int LayerTable::ColumnWidth(int column) {
  return ValidColumn(column) ? kColumns[static_cast<std::size_t>(column)].width : 0;
}

Qt::Alignment LayerTable::ColumnAlignment(int column) {
  return ValidColumn(column) ? kColumns[static_cast<std::size_t>(column)].alignment : kLeft;
}

int LayerTable::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : RowCount();
}

int LayerTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount();
}

QVariant LayerTable::data(const QModelIndex& index, int role) const {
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
  if (orientation != Qt::Horizontal || !ValidColumn(section)) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ColumnTitle(section);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(ColumnAlignment(section));
    case kColumnWidthRole:
      return ColumnWidth(section);
    default:
      return {};
  }
}

bool LayerTable::Contains(int row, int column) const {
  return row >= 0 && row < RowCount() && ValidColumn(column);
}
