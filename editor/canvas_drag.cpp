// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/canvas_drag.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "editor/fit_geometry.h"
#include "editor/preview_canvas.h"
#include "engine/layer_bounds.h"

namespace {

constexpr int kShiftStep = 10;

}  // namespace

CanvasDrag::CanvasDrag(PreviewCanvas* canvas, EditedLayer edited, QObject* parent)
    : QObject(parent), canvas_(canvas), edited_(std::move(edited)) {
  canvas_->setFocusPolicy(Qt::ClickFocus);
  canvas_->installEventFilter(this);
}

bool CanvasDrag::eventFilter(QObject* watched, QEvent* event) {
  if (watched != canvas_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      const std::optional<QPointF> pixel = PictureAt(mouse->position().toPoint());
      const std::optional<PassLayer> layer = edited_();
      if (!pixel || !layer) return false;
      const QRect bounds = LayerBounds(*layer, canvas_->Picture().size());
      if (!bounds.contains(QPoint(static_cast<int>(std::floor(pixel->x())),
                                  static_cast<int>(std::floor(pixel->y()))))) {
        return false;
      }
      canvas_->setFocus(Qt::MouseFocusReason);
      dragging_ = true;
      press_ = *pixel;
      start_ = MarkOf(*layer);
      last_ = start_.topLeft();
      emit DragStarted();
      return true;
    }
    case QEvent::MouseMove: {
      if (!dragging_) return false;
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (const std::optional<QPointF> pixel = PictureAt(mouse->position().toPoint())) {
        const QPointF moved = *pixel - press_;
        const QPoint position = start_.topLeft() + QPoint(static_cast<int>(std::lround(moved.x())),
                                                          static_cast<int>(std::lround(moved.y())));
        if (position != last_) {
          last_ = position;
          emit Moved(QRect(position, start_.size()));
        }
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (!dragging_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        return false;
      }
      dragging_ = false;
      emit DragFinished();
      return true;
    }
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      const int step = key->modifiers() & Qt::ShiftModifier ? kShiftStep : 1;
      QPoint delta;
      switch (key->key()) {
        case Qt::Key_Left:
          delta = QPoint(-step, 0);
          break;
        case Qt::Key_Right:
          delta = QPoint(step, 0);
          break;
        case Qt::Key_Up:
          delta = QPoint(0, -step);
          break;
        case Qt::Key_Down:
          delta = QPoint(0, step);
          break;
        default:
          return false;
      }
      if (const std::optional<PassLayer> layer = edited_()) {
        emit Moved(MarkOf(*layer).translated(delta));
      }
      return true;
    }
    default:
      return false;
  }
}

std::optional<QPointF> CanvasDrag::PictureAt(const QPoint& point) const {
  const QSize picture = canvas_->Picture().size();
  const QRect area = canvas_->contentsRect();
  const QRect drawn = FitCentred(picture, area.size()).translated(area.topLeft());
  if (drawn.isEmpty()) return std::nullopt;
  const double scale_x = static_cast<double>(picture.width()) / drawn.width();
  const double scale_y = static_cast<double>(picture.height()) / drawn.height();
  return QPointF((point.x() - drawn.x() + 0.5) * scale_x, (point.y() - drawn.y() + 0.5) * scale_y);
}

QRect CanvasDrag::MarkOf(const PassLayer& layer) const {
  const QRect mark = LayerMarkBox(layer, canvas_->Picture().size());
  if (layer.layout) return mark;
  const QPoint position = layer.kind == PassLayer::Kind::kText
                              ? QPoint(layer.text.x, layer.text.y)
                              : QPoint(layer.picture.x, layer.picture.y);
  return QRect(position, mark.size());
}
