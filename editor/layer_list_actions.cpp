// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/layer_list_actions.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>
#include <algorithm>
#include <utility>

#include "document/layer_editing.h"
#include "document/layer_table.h"
#include "editor/added_row.h"
#include "editor/control_factory.h"
#include "editor/layer_list_editor.h"
#include "editor/picture_layer_panel.h"
#include "editor/text_layer_panel.h"

namespace {

/// The buttons stand in one row right of the output group's own, under the list.
constexpr int kButtonY = 186;
constexpr int kButtonHeight = 29;

/// The platform's redo keys, and Ctrl+Shift+Z and Ctrl+Y where it lacks them: a key listed twice
/// would make the shortcut ambiguous, and then it does nothing.
QList<QKeySequence> RedoKeys() {
  QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Redo);
  for (const QKeySequence& key :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
    if (!keys.contains(key)) keys.append(key);
  }
  return keys;
}

}  // namespace

// Creates the actions and buttons first, then the shortcuts, the menu and the connections. Refresh
// comes last because it dereferences the actions and both move buttons. The list needs its model
// before this runs: the connections below are made to the model and selection model it has now,
// and would not follow a later change of either.
LayerListActions::LayerListActions(LayerListEditor& editor, QTableView* list,
                                   TextLayerPanel* text_panel, PictureLayerPanel* picture_panel,
                                   MainImageSize main_image_size, QWidget* window,
                                   QWidget* button_parent)
    // Owned by the editor they drive: the window tears its children down in the order it made
    // them, and the list's last signals must not reach actions whose editor is gone.
    : QObject(&editor),
      editor_(editor),
      list_(list),
      text_panel_(text_panel),
      picture_panel_(picture_panel),
      main_image_size_(std::move(main_image_size)) {
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // With this policy the view shows its own actions as the context menu, so the addActions calls
  // below decide what the menu holds and in which order.
  list_->setContextMenuPolicy(Qt::ActionsContextMenu);

  // The two numbers are the button's x and width. Each button starts one pixel after the one
  // before it: 482 + 48 = 530, so the next stands at 531. A changed width means moving the buttons
  // to its right.
  undo_ = AddAction(QStringLiteral("撤销"), QStringLiteral("撤销按钮"), 482, 48, button_parent);
  redo_ = AddAction(QStringLiteral("重做"), QStringLiteral("重做按钮"), 531, 48, button_parent);
  // The move actions stay enabled so that Alt+arrows at an end of the list do nothing rather
  // than move the list's current row; their buttons show whether a move is possible.
  up_ = AddAction(QStringLiteral("上移"), QStringLiteral("上移按钮"), 580, 48, button_parent,
                  &up_button_);
  down_ = AddAction(QStringLiteral("下移"), QStringLiteral("下移按钮"), 629, 48, button_parent,
                    &down_button_);
  delete_ = AddAction(QStringLiteral("删除"), QStringLiteral("删除按钮"), 678, 48, button_parent);
  update_ =
      AddAction(QStringLiteral("更新行"), QStringLiteral("更新行按钮"), 727, 105, button_parent);
  // No button parent, so no button is made; the name and the zero place go unused.
  load_ = AddAction(QStringLiteral("载入编辑"), QString(), 0, 0, nullptr);

  // Undo and redo serve the whole window; the row actions only the focused list, so that Delete
  // and Alt+arrows in an edit box keep their meaning there.
  undo_->setShortcut(QKeySequence::Undo);
  redo_->setShortcuts(RedoKeys());
  for (QAction* action : {undo_, redo_}) {
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that has been added to a widget; the window is the one
    // that makes these two reach everywhere.
    window->addAction(action);
  }
  delete_->setShortcut(QKeySequence::Delete);
  up_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
  down_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
  for (QAction* action : {delete_, up_, down_}) action->setShortcutContext(Qt::WidgetShortcut);

  QAction* separator = new QAction(this);
  separator->setSeparator(true);
  list_->addActions({load_, update_, separator, up_, down_, delete_});
  // A separator is an action too, and a widget holds an action once: adding the first one again
  // would move it instead of drawing a second line.
  QAction* second_separator = new QAction(this);
  second_separator->setSeparator(true);
  list_->addActions({second_separator, undo_, redo_});

  connect(undo_, &QAction::triggered, &editor_, &LayerListEditor::Undo);
  connect(redo_, &QAction::triggered, &editor_, &LayerListEditor::Redo);
  connect(delete_, &QAction::triggered, this, [this] { editor_.Delete(SelectedRows()); });
  // Alt+Up can arrive here when no move is possible; Move then returns false and leaves no undo
  // step.
  connect(up_, &QAction::triggered, this, [this] { editor_.Move(SelectedRows(), -1); });
  connect(down_, &QAction::triggered, this, [this] { editor_.Move(SelectedRows(), 1); });
  connect(load_, &QAction::triggered, this, [this] {
    const QVector<int> rows = SelectedRows();
    if (rows.size() == 1) LoadRow(rows.first());
  });
  connect(update_, &QAction::triggered, this, [this] {
    const QVector<int> rows = SelectedRows();
    if (rows.size() == 1) UpdateRow(rows.first());
  });
  // Takes the row that was clicked, not the selection, so it loads even when several rows are
  // selected.
  connect(list_, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { LoadRow(index.row()); });

  QUndoStack* stack = editor_.Stack();
  connect(stack, &QUndoStack::indexChanged, this, &LayerListActions::Refresh);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &LayerListActions::Refresh);
  // The model is watched besides the selection because the row count matters as well: a selected
  // last row can move down once another row is appended, though the selection did not change.
  connect(list_->model(), &QAbstractItemModel::layoutChanged, this, &LayerListActions::Refresh);
  // A reset clears the selection without a selectionChanged signal, so the buttons would otherwise
  // keep the state of rows that are no longer selected.
  connect(list_->model(), &QAbstractItemModel::modelReset, this, &LayerListActions::Refresh);
  connect(list_->model(), &QAbstractItemModel::rowsRemoved, this, &LayerListActions::Refresh);
  connect(list_->model(), &QAbstractItemModel::rowsInserted, this, &LayerListActions::Refresh);
  Refresh();
}

QVector<int> LayerListActions::SelectedRows() const {
  QVector<int> rows;
  // Counts a row only when all its columns are selected; a single selected cell does not make its
  // row part of the result.
  for (const QModelIndex& index : list_->selectionModel()->selectedRows()) {
    rows.append(index.row());
  }
  // The selection model promises no order, while the delete and move commands need ascending rows:
  // row 4 picked before row 1 gives 1, 4.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void LayerListActions::LoadRow(int row) {
  // The cast needs the list to show the LayerTable itself. With a proxy model between them it
  // would give null and nothing would load.
  const auto* table = qobject_cast<const LayerTable*>(list_->model());
  if (!table || row < 0 || row >= table->RowCount()) return;
  const LayerRow& layer = table->Rows().at(row);
  if (layer.IsText()) {
    text_panel_->SetFields(TextFieldsOfRow(layer));
  } else {
    picture_panel_->SetFields(PictureFieldsOfRow(layer));
  }
}

void LayerListActions::SelectOnly(int row) {
  // One call sets both the current row and the selection. The Rows flag widens column 0 to the
  // whole row, without which SelectedRows would not count it.
  list_->selectionModel()->setCurrentIndex(
      list_->model()->index(row, 0),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

LayerRow LayerListActions::EditedRow(int row) const {
  const auto* table = qobject_cast<const LayerTable*>(list_->model());
  if (!table || row < 0 || row >= table->RowCount()) return {};
  const LayerRow& old = table->Rows().at(row);
  QSize design = main_image_size_();
  if (design.isEmpty()) design = ReadRowLayout(old).design;
  // The row's own kind picks the panel, whichever panel was edited last, so an update does not
  // turn a text row into a picture row.
  LayerRow edited = old.IsText() ? AddedTextRow(text_panel_->Fields(), design)
                                 : AddedPictureRow(picture_panel_->Fields(), design);
  // UpdateCommand keeps the number too; copying it here gives other callers of EditedRow the same
  // row that an update would store.
  edited.cells[kNumberColumn] = old.cells[kNumberColumn];
  return edited;
}

void LayerListActions::UpdateRow(int row) {
  const auto* table = qobject_cast<const LayerTable*>(list_->model());
  // Checked before EditedRow, which answers a missing row with a blank one that must not be
  // written.
  if (!table || row < 0 || row >= table->RowCount()) return;
  editor_.Update(row, EditedRow(row));
}

QAction* LayerListActions::AddAction(const QString& text, const QString& button_name, int button_x,
                                     int button_width, QWidget* button_parent,
                                     QPushButton** button) {
  auto* action = new QAction(text, this);
  if (button_parent) {
    QPushButton* made = MakeButton(button_parent, button_name, text,
                                   {button_x, kButtonY, button_width, kButtonHeight});
    connect(made, &QPushButton::clicked, action, &QAction::trigger);
    if (button) {
      *button = made;
    } else {
      // enabledChanged reports changes only, which is enough because the action and its button
      // both start enabled. A caller that asks for the button gets no such link and has to set its
      // state itself, as Refresh does for the two move buttons.
      connect(action, &QAction::enabledChanged, made, &QPushButton::setEnabled);
    }
  }
  return action;
}

// Works out each state anew from the stack, the selection and the table, not from the signal that
// led here, so it can be called at any time and repeated without harm.
void LayerListActions::Refresh() {
  const QUndoStack* stack = editor_.Stack();
  undo_->setEnabled(stack->canUndo());
  redo_->setEnabled(stack->canRedo());
  const QVector<int> rows = SelectedRows();
  const auto* table = qobject_cast<const LayerTable*>(list_->model());
  delete_->setEnabled(!rows.isEmpty());
  // Sets the buttons only, as the move actions stay enabled. With rows 0 and 2 of 4 selected, up
  // is off because row 0 is at the top, and down is on.
  up_button_->setEnabled(table && table->CanMoveRows(rows, -1));
  down_button_->setEnabled(table && table->CanMoveRows(rows, 1));
  load_->setEnabled(rows.size() == 1);
  update_->setEnabled(rows.size() == 1);
}
