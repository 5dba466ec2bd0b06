// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/canvas_moves.h"

#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>
#include <QUndoCommand>
#include <memory>

#include "document/layer_table.h"
#include "editor/canvas_drag.h"
#include "editor/layer_list_actions.h"
#include "editor/layer_list_editor.h"
#include "editor/live_preview.h"
#include "editor/picture_layer_panel.h"
#include "editor/preview_canvas.h"
#include "editor/text_layer_panel.h"

namespace {

/// A move of the edited layer by the canvas: the position boxes' texts before and after. The
/// first redo does nothing, as the boxes show the move already.
class PositionCommand : public QUndoCommand {
 public:
  using Write = std::function<void(const QStringList&)>;
  PositionCommand(Write write, QStringList before, QStringList after)
      : QUndoCommand(QStringLiteral("移动")),
        write_(std::move(write)),
        before_(std::move(before)),
        after_(std::move(after)) {}
  void redo() override {
    // Pushing a command on a QUndoStack calls redo at once; that call only clears the flag, and
    // later ones write the texts.
    if (!skip_redo_) write_(after_);
    skip_redo_ = false;
  }
  void undo() override { write_(before_); }

 private:
  Write write_;
  QStringList before_;
  QStringList after_;
  bool skip_redo_ = true;
};

}  // namespace

// Wires the canvas's signals to the three stages of a move: a drag runs Start once, Place at each
// new position and Finish at the release, while a nudge runs all three in one go. The remaining
// connections keep row_ valid or drop it.
CanvasMoves::CanvasMoves(CanvasDrag* drag, PreviewCanvas* canvas, LayerListActions* actions,
                         LayerListEditor& editor, LayerTable* table, QTableView* list,
                         TextLayerPanel* text_panel, PictureLayerPanel* picture_panel,
                         LivePreview* live, MainImageSize main_image_size, QObject* parent)
    : QObject(parent),
      actions_(actions),
      editor_(editor),
      table_(table),
      text_panel_(text_panel),
      picture_panel_(picture_panel),
      live_(live),
      main_image_size_(std::move(main_image_size)) {
  connect(drag, &CanvasDrag::RowPressed, this, &CanvasMoves::PickRow);
  connect(drag, &CanvasDrag::EditedPressed, this, [this] { row_.reset(); });
  connect(canvas, &PreviewCanvas::PicturePressed, this, [this] { row_.reset(); });
  connect(drag, &CanvasDrag::DragStarted, this, [this] {
    live_->SetDragging(true);
    Start();
  });
  connect(drag, &CanvasDrag::Moved, this, [this](const QRect& mark) { Place(mark, true); });
  connect(drag, &CanvasDrag::DragFinished, this, [this] {
    live_->SetDragging(false);
    Finish();
  });
  connect(drag, &CanvasDrag::Nudged, this, [this](const QRect& mark) {
    Start();
    Place(mark, false);
    Finish();
  });

  // An undo or redo of the picked row's move puts the row back: the group follows it, so that
  // the edited layer stays that row's and is not drawn apart.
  connect(table_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& top, const QModelIndex& bottom) {
            // The row is reloaded when it lies in the changed range, such as row 3 in a change of
            // rows 2 to 4. Without the writing_ test, each SetRow made by a move would load the
            // row back into the group in the middle of that move.
            if (row_ && !writing_ && top.row() <= *row_ && *row_ <= bottom.row()) {
              actions_->LoadRow(*row_);
            }
          });
  // Rows that move or go leave no row picked.
  const auto forget = [this] { row_.reset(); };
  // row_ is a plain index, so after an insertion or removal it could name a different row.
  connect(table_, &QAbstractItemModel::rowsInserted, this, forget);
  connect(table_, &QAbstractItemModel::rowsRemoved, this, forget);
  connect(table_, &QAbstractItemModel::modelReset, this, forget);
  connect(table_, &QAbstractItemModel::layoutChanged, this, forget);
  connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (row_ && actions_->SelectedRows() != QVector<int>{*row_}) row_.reset();
  });
}

// row_ is set last, because SelectOnly can fire the selection handler, which drops a picked row
// that is not the sole selection. Choosing the mode here matters too: Start takes the mode of the
// move from live_.
void CanvasMoves::PickRow(int row) {
  if (row < 0 || row >= table_->RowCount()) return;
  actions_->SelectOnly(row);
  actions_->LoadRow(row);
  live_->Choose(table_->Rows().at(row).IsText() ? PreviewMode::kText : PreviewMode::kPicture);
  row_ = row;
}

void CanvasMoves::Start() {
  // The mode is fixed for the whole move, so Place and Finish work on the same group as the texts
  // saved here.
  moved_mode_ = live_->Mode();
  texts_before_ = PositionTexts(moved_mode_);
  if (row_) row_before_ = table_->Rows().value(*row_);
}

// The position boxes are written first, since EditedRow is asked for the row only afterwards. A
// nudge passes live_row as false and leaves the table to Finish.
void CanvasMoves::Place(const QRect& mark, bool live_row) {
  if (moved_mode_ == PreviewMode::kPicture) {
    picture_panel_->SetPosition(mark, main_image_size_());
  } else {
    text_panel_->SetPosition(mark, main_image_size_());
  }
  // While the button is held the row follows the pointer, so it is drawn once, where it goes.
  if (row_ && live_row) {
    writing_ = true;
    table_->SetRow(*row_, actions_->EditedRow(*row_));
    writing_ = false;
  }
}

void CanvasMoves::Finish() {
  if (row_) {
    const LayerRow after = actions_->EditedRow(*row_);
    // An unchanged row leaves no undo step, for instance after a click on a mark without a drag.
    if (after == row_before_) return;
    writing_ = true;
    // A drag has already written the new place into the table, so the old row is put back before
    // the recorded update. For a drag from x = 40 to 55, the row returns to 40 and Update then
    // takes it from 40 to 55 as one step.
    table_->SetRow(*row_, row_before_);
    editor_.Update(*row_, after);
    writing_ = false;
    return;
  }
  const QStringList after = PositionTexts(moved_mode_);
  if (after == texts_before_) return;
  const PreviewMode mode = moved_mode_;
  // The command can outlive this object on the undo stack; the guard then turns it into a no-op.
  // The mode is copied because moved_mode_ changes with the next move.
  editor_.Record(std::make_unique<PositionCommand>(
      [this, mode, guard = QPointer<QObject>(this)](const QStringList& texts) {
        if (guard) WritePositionTexts(mode, texts);
      },
      texts_before_, after));
}

// Texts are kept instead of numbers, so an undo restores exactly what stood in the boxes. The
// order, x then y, is the one WritePositionTexts relies on.
QStringList CanvasMoves::PositionTexts(PreviewMode mode) const {
  if (mode == PreviewMode::kPicture) {
    const PictureLayerFields fields = picture_panel_->Fields();
    return {fields.x, fields.y};
  }
  const TextLayerFields fields = text_panel_->Fields();
  return {fields.x, fields.y};
}

void CanvasMoves::WritePositionTexts(PreviewMode mode, const QStringList& texts) {
  if (mode == PreviewMode::kPicture) {
    picture_panel_->SetPositionTexts(texts.value(0), texts.value(1));
  } else {
    text_panel_->SetPositionTexts(texts.value(0), texts.value(1));
  }
}
