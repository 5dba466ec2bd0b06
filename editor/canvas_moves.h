// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QSize>
#include <QStringList>
#include <functional>
#include <optional>

#include "document/build_pass_input.h"
#include "document/layer_row.h"

class CanvasDrag;
class LayerListActions;
class LayerListEditor;
class LayerTable;
class LivePreview;
class PictureLayerPanel;
class PreviewCanvas;
class QTableView;
class TextLayerPanel;

/// Joins the canvas's drags and nudges to the list and the groups. A press on a listed mark
/// selects its row and loads it into the group of its kind; a drag or nudge then moves that row,
/// its position boxes following in the row's unit. A move of the edited layer alone moves the
/// group's position boxes. Every drag and every nudge is one step on the list's undo stack.
class CanvasMoves : public QObject {
  Q_OBJECT

 public:
  using MainImageSize = std::function<QSize()>;

  CanvasMoves(CanvasDrag* drag, PreviewCanvas* canvas, LayerListActions* actions,
              LayerListEditor& editor, LayerTable* table, QTableView* list,
              TextLayerPanel* text_panel, PictureLayerPanel* picture_panel, LivePreview* live,
              MainImageSize main_image_size, QObject* parent);

  /// The listed row the canvas moves; nullopt when it moves the edited layer alone.
  std::optional<int> MovedRow() const { return row_; }

 private:
  void PickRow(int row);
  void Start();
  /// Writes the group's position boxes for the mark, and the picked row while a drag runs.
  void Place(const QRect& mark, bool live_row);
  /// Leaves one undo step for the move since Start, when anything moved.
  void Finish();
  QStringList PositionTexts(PreviewMode mode) const;
  void WritePositionTexts(PreviewMode mode, const QStringList& texts);

  LayerListActions* actions_;
  LayerListEditor& editor_;
  LayerTable* table_;
  TextLayerPanel* text_panel_;
  PictureLayerPanel* picture_panel_;
  LivePreview* live_;
  MainImageSize main_image_size_;
  std::optional<int> row_;
  LayerRow row_before_;       ///< the picked row when the move started
  QStringList texts_before_;  ///< the position boxes when the move started
  PreviewMode moved_mode_ = PreviewMode::kText;
  bool writing_ = false;  ///< the row changes by this move, not by an undo
};
