#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include "document/layer_row.h"

/// The layer list: the document. An ordered vector of rows of 13 text cells, shown by views as a
/// table model; nobody keeps a second copy. Lives on the window's thread; a pass reads a copy of
/// Rows() taken there.
class LayerTable : public QAbstractTableModel {
  Q_OBJECT

 public:
  /// Role under which headerData gives a column's width in pixels.
  static constexpr int kColumnWidthRole = Qt::UserRole + 1;

  explicit LayerTable(QObject* parent = nullptr);

  int RowCount() const;
  /// Appends a row of 13 empty cells; returns its index (the row count before the call).
  int AppendRow();
  /// Replaces one cell; ignored for a row or column that does not exist.
  void SetCellText(int row, int column, const QString& text);
  /// One cell; empty text for a row or column that does not exist.
  QString CellText(int row, int column) const;
  /// Removes one row; the rows behind move up and keep their numbers. Ignored when missing.
  void DeleteRow(int row);
  void DeleteAllRows();
  /// Replaces every row at once (an import that has read all its data).
  void ReplaceRows(QVector<LayerRow> rows);
  const QVector<LayerRow>& Rows() const { return rows_; }

  static int ColumnCount() { return kLayerColumnCount; }
  /// The header title of a column ("No.", "Type", ...); empty for a column that does not exist.
  static QString ColumnTitle(int column);
  static int ColumnWidth(int column);
  static Qt::Alignment ColumnAlignment(int column);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  bool Contains(int row, int column) const;

  QVector<LayerRow> rows_;
};
