// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <functional>
#include <optional>

#include "engine/pass_input.h"

class PreviewCanvas;

/// Places the edited layer on the preview canvas: pressing the left button on it and dragging
/// moves it (a press elsewhere is left to the canvas, whose click sets the position as before);
/// with the canvas focused, the arrow keys nudge it by one pixel of the picture, Shift+arrow by
/// ten. Positions are the layer's x and y in pixels of the picture shown; a layer placed by a
/// layout is placed on the picture first, and its position is the top-left of its mark.
class CanvasDrag : public QObject {
  Q_OBJECT

 public:
  /// The edited layer as the next preview draws it; nullopt when there is none.
  using EditedLayer = std::function<std::optional<PassLayer>()>;

  CanvasDrag(PreviewCanvas* canvas, EditedLayer edited, QObject* parent);

 signals:
  void DragStarted();
  /// The edited layer's new place: its position and its mark's size (empty when unknown).
  void Moved(const QRect& mark);
  void DragFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The picture's pixel under a point of the canvas, unclamped; nullopt without a picture.
  std::optional<QPointF> PictureAt(const QPoint& point) const;
  /// The layer's position, and its mark where it lands on the picture.
  QRect MarkOf(const PassLayer& layer) const;

  PreviewCanvas* canvas_;
  EditedLayer edited_;
  bool dragging_ = false;
  QPointF press_;  ///< picture pixel under the press
  QRect start_;    ///< the layer's mark at the press
  QPoint last_;    ///< the position last reported
};
