// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QUndoCommand>
#include <QVector>

#include "document/layer_row.h"

class LayerTable;

// The undoable edits of the layer list, one per user action. Each changes the table by whole
// rows through its own operations and keeps what it needs to go back; the table must outlive
// the commands. Cell 0 travels with its row: no command renumbers the rows it leaves in place.

/// Appends one row, numbered by the row count after the append.
class AddCommand : public QUndoCommand {
 public:
  AddCommand(LayerTable& table, const LayerRow& row);
  void redo() override;
  void undo() override;

 private:
  LayerTable& table_;
  LayerRow row_;
  int index_ = -1;
};

/// Replaces every row (clear, imports, a dropped workbook). `applied`: the table already holds
/// `after` (an import that replaced it), so the first redo does nothing.
class ReplaceCommand : public QUndoCommand {
 public:
  ReplaceCommand(LayerTable& table, QVector<LayerRow> before, QVector<LayerRow> after,
                 const QString& text, bool applied);
  void redo() override;
  void undo() override;

 private:
  LayerTable& table_;
  QVector<LayerRow> before_;
  QVector<LayerRow> after_;
  bool skip_redo_;
};

/// Removes the rows at these indices (ascending).
class DeleteCommand : public QUndoCommand {
 public:
  DeleteCommand(LayerTable& table, QVector<int> rows);
  void redo() override;
  void undo() override;

 private:
  LayerTable& table_;
  QVector<int> indices_;
  QVector<LayerRow> rows_;
};

/// Moves the rows at these indices (ascending) one place up (step -1) or down (+1).
class MoveCommand : public QUndoCommand {
 public:
  MoveCommand(LayerTable& table, QVector<int> rows, int step);
  void redo() override;
  void undo() override;

 private:
  LayerTable& table_;
  QVector<int> rows_;
  int step_;
};

/// Writes a row's layer anew; the row keeps its number (cell 0).
class UpdateCommand : public QUndoCommand {
 public:
  UpdateCommand(LayerTable& table, int row, const LayerRow& layer);
  void redo() override;
  void undo() override;

 private:
  LayerTable& table_;
  int row_;
  LayerRow before_;
  LayerRow after_;
};
