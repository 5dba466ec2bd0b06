// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QVector>
#include <functional>
#include <optional>

#include "engine/pass_input.h"

class PreviewCanvas;

/// Places the marks on the preview canvas. A left press on a mark picks it: the topmost one under
/// the pointer, the edited layer when it is drawn apart from the list, else a listed row
/// (RowPressed, and the window loads that row into its group). Dragging then moves the edited
/// layer, which is the row's layer once loaded; a press on no mark is left to the canvas, whose
/// click sets the position as before. With the canvas focused, the arrow keys nudge the edited
/// layer by one pixel of the picture, Shift+arrow by ten. Hovering a mark shows a move cursor and
/// says which it is. Positions are the layer's x and y in pixels of the picture shown; a layer
/// placed by a layout is placed on the picture first, and its position is the top-left of its
/// mark.
class CanvasDrag : public QObject {
  Q_OBJECT

 public:
  /// The edited layer as the next preview draws it; nullopt when there is none.
  using EditedLayer = std::function<std::optional<PassLayer>()>;
  /// The layers the next preview draws: the listed ones, and the edited one where it is apart.
  using DrawnLayers = std::function<PassInput()>;
  /// Which mark a point of the picture is on.
  static constexpr int kEditedMark = -1;

  CanvasDrag(PreviewCanvas* canvas, DrawnLayers drawn, EditedLayer edited, QObject* parent);

 signals:
  /// A press picked the mark of this listed row; the edited layer is to become that row's.
  void RowPressed(int row);
  /// A press picked the edited layer, drawn apart from the list.
  void EditedPressed();
  void DragStarted();
  /// The edited layer's new place during a drag: its position and its mark's size (empty when
  /// unknown).
  void Moved(const QRect& mark);
  void DragFinished();
  /// An arrow key moved the edited layer to this place: a whole step of its own.
  void Nudged(const QRect& mark);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The topmost mark over a pixel of the picture: a listed row's index, kEditedMark, or nullopt.
  std::optional<int> MarkAt(const QPoint& pixel);
  bool Press(const QPoint& point);
  void Hover(const QPoint& point);
  bool Nudge(int key, Qt::KeyboardModifiers modifiers);
  /// The picture's pixel under a point of the canvas, unclamped; nullopt without a picture.
  std::optional<QPointF> PictureAt(const QPoint& point) const;
  /// The layer's position, and its mark where it lands on the picture.
  QRect MarkOf(const PassLayer& layer) const;

  PreviewCanvas* canvas_;
  DrawnLayers drawn_;
  EditedLayer edited_;
  bool dragging_ = false;
  QPointF press_;  ///< picture pixel under the press
  QRect start_;    ///< the layer's mark at the press
  QPoint last_;    ///< the position last reported
  /// Where the marks of the layers last looked at land, topmost first, to find them quickly
  /// while the pointer hovers; remade when the layers or the picture's size change.
  PassInput marked_;
  QSize marked_on_;
  QVector<std::pair<int, QRect>> marks_;
};
