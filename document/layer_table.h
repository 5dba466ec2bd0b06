// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include "document/layer_row.h"

/// The layer list: the document. An ordered vector of rows of 13 text cells and the layout cells
/// after them (kAllColumnCount columns in all), shown by views as a
/// table model; nobody keeps a second copy. Lives on the window's thread; a pass reads a copy of
/// Rows() taken there.
class LayerTable : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit LayerTable(QObject* parent = nullptr);

  int RowCount() const;
  /// Appends a row of empty cells; returns its index (the row count before the call).
  int AppendRow();
  /// Appends a whole row in one step; returns its index.
  int AppendRow(const LayerRow& row);
  /// Replaces one cell; ignored for a row or column that does not exist.
  void SetCellText(int row, int column, const QString& text);
  /// One cell; empty text for a row or column that does not exist.
  QString CellText(int row, int column) const;
  /// Removes one row; the rows behind move up and keep their numbers. Ignored when missing.
  void DeleteRow(int row);
  void DeleteAllRows();
  /// Replaces every row at once (an import that has read all its data).
  void ReplaceRows(QVector<LayerRow> rows);

  // Whole-row edits, each one model notification: a row range inserted, removed or moved, or
  // the model reset when the rows concerned do not form one run.

  /// Replaces one whole row; ignored when missing.
  void SetRow(int row, const LayerRow& cells);
  /// Puts rows[k] at index at[k] of the result; `at` ascending, each within the grown table.
  /// Ignored when the indices do not fit.
  void InsertRows(const QVector<int>& at, const QVector<LayerRow>& rows);
  /// Removes the rows at these indices (ascending, distinct); ignored when one is missing.
  void RemoveRows(const QVector<int>& rows);
  /// Whether every one of these rows (ascending, distinct) can move one place by `step` (-1 up,
  /// +1 down) without leaving the table.
  bool CanMoveRows(const QVector<int>& rows, int step) const;
  /// Moves each of these rows one place up (step -1) or down (+1), past the neighbour that is
  /// not moved; selections follow the rows. Ignored unless CanMoveRows.
  void MoveRows(const QVector<int>& rows, int step);
  const QVector<LayerRow>& Rows() const { return rows_; }

  static int ColumnCount() { return kAllColumnCount; }
  /// The header title of a column ("No.", "Type", ...); empty for a column that does not exist.
  static QString ColumnTitle(int column);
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
