// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/canvas_drag.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

#include "editor/fit_geometry.h"
#include "editor/preview_canvas.h"
#include "editor/ui_text.h"
#include "engine/layer_bounds.h"

namespace {

constexpr int kShiftStep = 10;

// Rounds towards minus infinity, where a plain cast goes towards zero: a point at -0.3, just left
// of the picture, becomes pixel -1 instead of 0 and so cannot hit a mark that starts at the edge.
QPoint Floor(const QPointF& point) {
  return {static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y()))};
}

}  // namespace

CanvasDrag::CanvasDrag(PreviewCanvas* canvas, DrawnLayers drawn, EditedLayer edited,
                       QObject* parent)
    : QObject(parent), canvas_(canvas), drawn_(std::move(drawn)), edited_(std::move(edited)) {
  canvas_->setFocusPolicy(Qt::ClickFocus);
  // Without tracking, Qt sends move events only while a button is held, and Hover would not run.
  canvas_->setMouseTracking(true);
  canvas_->installEventFilter(this);
}

std::optional<int> CanvasDrag::MarkAt(const QPoint& pixel) {
  const QSize image = canvas_->Picture().size();
  if (image.isEmpty()) return std::nullopt;
  const PassInput drawn = drawn_();
  // The layers are fetched on every call, but their bounds are computed again only when the layers
  // or the picture's size differ from those the marks were made for.
  if (image != marked_on_ || drawn.layers != marked_.layers || drawn.edited != marked_.edited) {
    marked_ = drawn;
    marked_on_ = image;
    marks_.clear();
    // The edited layer is drawn last, so it is the topmost; then the list from its end.
    if (drawn.edited) marks_.append({kEditedMark, LayerBounds(*drawn.edited, image)});
    for (int row = drawn.layers.size() - 1; row >= 0; --row) {
      marks_.append({row, LayerBounds(drawn.layers.at(row), image)});
    }
  }
  // The marks are stored topmost first, so the first hit is the one on top.
  for (const auto& [mark, bounds] : marks_) {
    if (bounds.contains(pixel)) return mark;
  }
  return std::nullopt;
}

bool CanvasDrag::eventFilter(QObject* watched, QEvent* event) {
  if (watched != canvas_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      return mouse->button() == Qt::LeftButton && Press(mouse->position().toPoint());
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (!dragging_) {
        Hover(mouse->position().toPoint());
        return false;
      }
      if (const std::optional<QPointF> pixel = PictureAt(mouse->position().toPoint())) {
        // The offset is taken from the press, not from the previous event, so rounding errors do
        // not add up. With the press at 100.5, the pointer at 103.2 and the layer starting at 40,
        // 2.7 rounds to 3 and the layer goes to 43.
        const QPointF moved = *pixel - press_;
        const QPoint position = start_.topLeft() + QPoint(static_cast<int>(std::lround(moved.x())),
                                                          static_cast<int>(std::lround(moved.y())));
        // Several pointer places can round to the same pixel; only a changed position is reported,
        // so a press without movement emits no Moved.
        if (position != last_) {
          last_ = position;
          emit Moved(QRect(position, start_.size()));
        }
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      // Releasing another button leaves the drag running.
      if (!dragging_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        return false;
      }
      dragging_ = false;
      emit DragFinished();
      return true;
    }
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      return Nudge(key->key(), key->modifiers());
    }
    default:
      return false;
  }
}

bool CanvasDrag::Press(const QPoint& point) {
  const std::optional<QPointF> pixel = PictureAt(point);
  if (!pixel) return false;
  const std::optional<int> mark = MarkAt(Floor(*pixel));
  if (!mark) return false;
  // The receiver has to act within the emit: CanvasMoves::PickRow loads the row there, and
  // edited_() below must already return that row's layer.
  if (*mark == kEditedMark) {
    emit EditedPressed();
  } else {
    emit RowPressed(*mark);
  }
  // Once a row is loaded, the edited layer is that row's layer.
  const std::optional<PassLayer> layer = edited_();
  if (!layer) return false;
  canvas_->setFocus(Qt::MouseFocusReason);
  dragging_ = true;
  press_ = *pixel;
  start_ = MarkOf(*layer);
  last_ = start_.topLeft();
  emit DragStarted();
  return true;
}

void CanvasDrag::Hover(const QPoint& point) {
  const std::optional<QPointF> pixel = PictureAt(point);
  const std::optional<int> mark = pixel ? MarkAt(Floor(*pixel)) : std::nullopt;
  if (!mark) {
    canvas_->unsetCursor();
    canvas_->setToolTip(QString());
    return;
  }
  canvas_->setCursor(Qt::SizeAllCursor);
  // Rows count from 0 in the code and from 1 in the tooltip.
  canvas_->setToolTip(*mark == kEditedMark ? UiText("编辑中的图层（未在列表中）")
                                           : UiText("第 %1 行").arg(*mark + 1));
}

bool CanvasDrag::Nudge(int key, Qt::KeyboardModifiers modifiers) {
  const int step = modifiers & Qt::ShiftModifier ? kShiftStep : 1;
  QPoint delta;
  switch (key) {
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
  // The place is read anew from the edited layer at each key press, so steps add up once the
  // receiver has written the previous one. An arrow key is consumed even when there is no edited
  // layer.
  if (const std::optional<PassLayer> layer = edited_()) {
    emit Nudged(MarkOf(*layer).translated(delta));
  }
  return true;
}

std::optional<QPointF> CanvasDrag::PictureAt(const QPoint& point) const {
  const QSize picture = canvas_->Picture().size();
  const QRect area = canvas_->contentsRect();
  // Pointer and picture agree only while the canvas paints the picture with this same centred fit
  // inside its contents rectangle.
  const QRect drawn = FitCentred(picture, area.size()).translated(area.topLeft());
  if (drawn.isEmpty()) return std::nullopt;
  const double scale_x = static_cast<double>(picture.width()) / drawn.width();
  const double scale_y = static_cast<double>(picture.height()) / drawn.height();
  // The half takes the middle of the canvas pixel. For a picture 1000 wide drawn 500 wide from x =
  // 10, the scale is 2: point 10 maps to 1.0 and point 11 to 3.0.
  return QPointF((point.x() - drawn.x() + 0.5) * scale_x, (point.y() - drawn.y() + 0.5) * scale_y);
}

// A layer without a layout takes only its size from LayerMarkBox; its corner is its own x and y,
// because that is what a drag or nudge changes. A layer with a layout has its box's corner as its
// position.
QRect CanvasDrag::MarkOf(const PassLayer& layer) const {
  const QRect mark = LayerMarkBox(layer, canvas_->Picture().size());
  if (layer.layout) return mark;
  const QPoint position = layer.kind == PassLayer::Kind::kText
                              ? QPoint(layer.text.x, layer.text.y)
                              : QPoint(layer.picture.x, layer.picture.y);
  return QRect(position, mark.size());
}
