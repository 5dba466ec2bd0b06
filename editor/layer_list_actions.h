// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QSize>
#include <QVector>
#include <functional>

#include "document/layer_row.h"

class LayerListEditor;
class PictureLayerPanel;
class QAction;
class QPushButton;
class QTableView;
class QWidget;
class TextLayerPanel;

/// The list's editing controls. The list selects several rows; Delete removes them and
/// Alt+Up / Alt+Down move them (while the list has the focus); Ctrl+Z undoes and Ctrl+Shift+Z or
/// Ctrl+Y redo anywhere in the window (an edit box keeps its own undo keys). The same actions sit
/// in the list's context menu and in a row of buttons beside the output group's. A double-click
/// (or "载入编辑") loads the row into the text or picture group by its kind; "更新行" writes
/// that group's layer back into the one selected row, layout cells and all, as adding it would
/// make it. The actions belong to the editor.
class LayerListActions : public QObject {
  Q_OBJECT

 public:
  /// The size of the main image shown; empty when there is none.
  using MainImageSize = std::function<QSize()>;

  /// `button_parent` is the output group; `window` receives the undo and redo shortcuts.
  LayerListActions(LayerListEditor& editor, QTableView* list, TextLayerPanel* text_panel,
                   PictureLayerPanel* picture_panel, MainImageSize main_image_size, QWidget* window,
                   QWidget* button_parent);

  /// The selected rows, ascending.
  QVector<int> SelectedRows() const;
  /// Makes the row the one selected, and the list's current row.
  void SelectOnly(int row);
  /// Loads a row into the group of its kind.
  void LoadRow(int row);
  /// The row that UpdateRow writes: the edited layer of the row's kind, numbered as the row.
  LayerRow EditedRow(int row) const;
  /// Writes the edited layer of the row's kind into the row, placed on the main image shown (on
  /// the row's own design size when none is).
  void UpdateRow(int row);

 private:
  /// An action with a button in the output group that follows its enabled state, unless
  /// `button` asks for the button instead.
  QAction* AddAction(const QString& text, const QString& button_name, int button_x,
                     int button_width, QWidget* button_parent, QPushButton** button = nullptr);
  void Refresh();

  LayerListEditor& editor_;
  QTableView* list_;
  TextLayerPanel* text_panel_;
  PictureLayerPanel* picture_panel_;
  MainImageSize main_image_size_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* delete_ = nullptr;
  QAction* up_ = nullptr;
  QAction* down_ = nullptr;
  QAction* load_ = nullptr;
  QPushButton* up_button_ = nullptr;
  QPushButton* down_button_ = nullptr;
  QAction* update_ = nullptr;
};
