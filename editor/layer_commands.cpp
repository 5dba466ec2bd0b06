// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/layer_commands.h"

#include "document/layer_editing.h"
#include "document/layer_table.h"

// Undoable steps on the layer table, each holding the rows or indices it needs to apply and
// reverse itself. QUndoStack calls redo() while a command is pushed, so the constructors only
// capture state and redo() makes the first change. The kept indices fit on a later undo or redo
// only while the table's rows change through the stack alone.
AddCommand::AddCommand(LayerTable& table, const LayerRow& row)
    : QUndoCommand(QStringLiteral("添加")), table_(table), row_(row) {}

void AddCommand::redo() { index_ = table_.AppendRow(NumberedForAppend(row_, table_.RowCount())); }

void AddCommand::undo() { table_.RemoveRows({index_}); }

ReplaceCommand::ReplaceCommand(LayerTable& table, QVector<LayerRow> before, QVector<LayerRow> after,
                               const QString& text, bool applied)
    : QUndoCommand(text),
      table_(table),
      before_(std::move(before)),
      after_(std::move(after)),
      skip_redo_(applied) {}

void ReplaceCommand::redo() {
  // Only the redo() that comes with the push is skipped; after an undo, the next one must write
  // after_ again.
  if (skip_redo_) {
    skip_redo_ = false;
    return;
  }
  table_.ReplaceRows(after_);
}

void ReplaceCommand::undo() { table_.ReplaceRows(before_); }

DeleteCommand::DeleteCommand(LayerTable& table, QVector<int> rows)
    : QUndoCommand(QStringLiteral("删除")), table_(table), indices_(std::move(rows)) {
  // The rows are copied here, while they are still in the table, because undo() has no other
  // source for them.
  for (const int row : indices_) rows_.append(table_.Rows().value(row));
}

void DeleteCommand::redo() { table_.RemoveRows(indices_); }

void DeleteCommand::undo() { table_.InsertRows(indices_, rows_); }

MoveCommand::MoveCommand(LayerTable& table, QVector<int> rows, int step)
    : QUndoCommand(step < 0 ? QStringLiteral("上移") : QStringLiteral("下移")),
      table_(table),
      rows_(std::move(rows)),
      step_(step) {}

void MoveCommand::redo() { table_.MoveRows(rows_, step_); }

void MoveCommand::undo() {
  // The moved rows now stand one place further; moving them back restores the neighbours too.
  QVector<int> moved = rows_;
  // Rows 2 and 3 moved by -1 stand at 1 and 2; moving 1 and 2 by +1 puts them back.
  for (int& row : moved) row += step_;
  table_.MoveRows(moved, -step_);
}

UpdateCommand::UpdateCommand(LayerTable& table, int row, const LayerRow& layer)
    : QUndoCommand(QStringLiteral("更新")),
      table_(table),
      row_(row),
      before_(table.Rows().value(row)),
      after_(layer) {
  after_.cells[kNumberColumn] = before_.cells[kNumberColumn];
}

void UpdateCommand::redo() { table_.SetRow(row_, after_); }

void UpdateCommand::undo() { table_.SetRow(row_, before_); }
