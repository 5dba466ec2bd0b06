// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/layer_list_editor.h"

#include <QUndoStack>
#include <algorithm>

#include "document/layer_table.h"
#include "editor/layer_commands.h"

namespace {

/// Ascending, distinct indices of existing rows.
QVector<int> Existing(QVector<int> rows, int row_count) {
  std::sort(rows.begin(), rows.end());
  // std::unique drops only neighbouring duplicates, so the sort has to come first: {3, 1, 3, 9} in
  // a table of 4 rows becomes {1, 3}.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  rows.removeIf([row_count](int row) { return row < 0 || row >= row_count; });
  return rows;
}

}  // namespace

LayerListEditor::LayerListEditor(LayerTable& table, QObject* parent)
    : QObject(parent), table_(table), stack_(new QUndoStack(this)) {}

// A dying stack clears itself and says so; whoever listens must not hear that from an editor
// that is already half gone.
LayerListEditor::~LayerListEditor() { stack_->blockSignals(true); }

void LayerListEditor::Append(const LayerRow& row) {
  if (replacing_) return;
  // The stack takes ownership and calls redo() inside push, so the row is in the table when this
  // returns.
  stack_->push(new AddCommand(table_, row));
}

void LayerListEditor::Clear() {
  if (replacing_ || table_.RowCount() == 0) return;
  stack_->push(new ReplaceCommand(table_, table_.Rows(), {}, QStringLiteral("清空列表"), false));
}

void LayerListEditor::Delete(QVector<int> rows) {
  rows = Existing(std::move(rows), table_.RowCount());
  if (replacing_ || rows.isEmpty()) return;
  stack_->push(new DeleteCommand(table_, std::move(rows)));
}

bool LayerListEditor::Move(QVector<int> rows, int step) {
  rows = Existing(std::move(rows), table_.RowCount());
  // Tested before the push, since a command on the stack is an undo step even if it moves nothing.
  if (replacing_ || !table_.CanMoveRows(rows, step)) return false;
  stack_->push(new MoveCommand(table_, std::move(rows), step));
  return true;
}

void LayerListEditor::Update(int row, const LayerRow& layer) {
  if (replacing_ || row < 0 || row >= table_.RowCount()) return;
  stack_->push(new UpdateCommand(table_, row, layer));
}

void LayerListEditor::Record(std::unique_ptr<QUndoCommand> step) {
  // While an import runs the step is not released, and the unique_ptr deletes it on return.
  if (!replacing_) stack_->push(step.release());
}

void LayerListEditor::Undo() {
  if (!replacing_) stack_->undo();
}

void LayerListEditor::Redo() {
  if (!replacing_) stack_->redo();
}

// Copies the rows, runs the import and compares. replacing_ stays set during the import so that no
// other edit slips in between the copy and the recorded step.
void LayerListEditor::RecordReplacement(const QString& what, const std::function<void()>& import) {
  if (replacing_) return;
  replacing_ = true;
  QVector<LayerRow> before = table_.Rows();
  bool replaced = false;
  // A model reset is the sign that the table was replaced. The lambda writes to a local variable,
  // so the connection must be cut before this function returns.
  const QMetaObject::Connection watch =
      connect(&table_, &LayerTable::modelReset, this, [&replaced] { replaced = true; });
  import();
  disconnect(watch);
  replacing_ = false;
  if (!replaced || table_.Rows() == before) return;
  // The table already holds the new rows; `true` makes the command skip the redo() that push
  // calls.
  stack_->push(new ReplaceCommand(table_, std::move(before), table_.Rows(), what, true));
}
