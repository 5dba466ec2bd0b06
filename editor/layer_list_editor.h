// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QVector>
#include <functional>
#include <memory>

#include "document/layer_row.h"

class LayerTable;
class QUndoCommand;
class QUndoStack;

/// Every change of the layer list as one undo step on one stack: add, clear, delete, move,
/// update and the imports. The table must outlive it. Window's thread only.
class LayerListEditor : public QObject {
  Q_OBJECT

 public:
  LayerListEditor(LayerTable& table, QObject* parent);
  ~LayerListEditor() override;

  QUndoStack* Stack() const { return stack_; }

  // Every edit below is ignored while an import runs (it may let the window handle events).

  /// Appends the row (cell 0 is numbered here).
  void Append(const LayerRow& row);
  /// Empties the list; nothing happens, and no step is left, when it is empty already.
  void Clear();
  /// Removes these rows (any order, duplicates and missing ones ignored).
  void Delete(QVector<int> rows);
  /// Moves these rows one place up (-1) or down (+1); false, and no step, when one of them is
  /// at that end of the list.
  bool Move(QVector<int> rows, int step);
  /// Writes the layer into the row, keeping its number; ignored for a missing row.
  void Update(int row, const LayerRow& layer);
  /// Records a step that changes the edited layer's boxes rather than the list (a drag or nudge of
  /// a layer not in the list), already done; ignored while an import runs.
  void Record(std::unique_ptr<QUndoCommand> step);
  /// Undoes or redoes one step; ignored while an import runs.
  void Undo();
  void Redo();
  /// Runs an import that may replace the whole table through LayerTable::ReplaceRows; when it
  /// did and the rows differ, that is one undo step. A failed import leaves none.
  void RecordReplacement(const QString& what, const std::function<void()>& import);

 private:
  LayerTable& table_;
  QUndoStack* stack_;
  bool replacing_ = false;
};
