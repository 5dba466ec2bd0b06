// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/preview_canvas.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "editor/fit_geometry.h"
#include "editor/ui_text.h"

namespace {

// Draws one picture inside a frame and turns left presses on it into pixels of that picture.
// SetPicture only stores the images and drops the cached pixmap; the scaling waits for paintEvent,
// which remakes the pixmap when the place's size in device pixels changes. The note is a label in
// the parent, so it has to be placed again whenever the canvas moves.
constexpr int kNoteHeight = 20;

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QFrame(parent), note_(new QLabel(parent)) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);
  note_->setObjectName(QStringLiteral("预览说明"));
  note_->hide();
  PlaceNote();
}

void PreviewCanvas::SetPicture(const QImage& picture, const QString& problem, const QImage& shown) {
  picture_ = picture;
  given_shown_ = shown;
  shown_ = QPixmap();
  // The invalid size matches no real place, so the next paint remakes the pixmap even if the new
  // picture has the old one's size.
  shown_for_ = QSize();
  note_->setText(picture.isNull() ? TranslatedUiText(problem) : QString());
  PlaceNote();
  note_->setVisible(!note_->text().isEmpty());
  note_->raise();
  update();
}

QString PreviewCanvas::Problem() const { return note_->text(); }

QSize PreviewCanvas::AreaInDevicePixels() const {
  return (QSizeF(contentsRect().size()) * devicePixelRatioF()).toSize();
}

void PreviewCanvas::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  const QRect area = contentsRect();
  const QRect place = FitCentred(picture_.size(), area.size()).translated(area.topLeft());
  // Returning here leaves the given copy untouched for a later paint that has room for it.
  if (place.isEmpty()) return;
  // Shrunk to the place's size in device pixels, so a HiDPI screen shows every pixel it can; a
  // picture smaller than that is enlarged by the painter, not resampled.
  const QSize device = (QSizeF(place.size()) * devicePixelRatioF()).toSize();
  if (shown_for_ != device) {
    shown_for_ = device;
    // Only an exact match will do: at a ratio of 1.5 a place of 400 × 300 needs a copy of 600 ×
    // 450, and any other size is made from the full picture.
    if (given_shown_.size() == device) {
      shown_ = QPixmap::fromImage(given_shown_);
    } else {
      shown_ = QPixmap::fromImage(
          picture_.width() <= device.width() && picture_.height() <= device.height()
              ? picture_
              : picture_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Dropped whether it was used or not, as later sizes are scaled from the full picture.
    given_shown_ = QImage();
  }
  QPainter painter(this);
  painter.setClipRect(area);
  painter.drawPixmap(place, shown_);
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QRect area = contentsRect();
    const QPoint point = event->position().toPoint() - area.topLeft();
    if (const auto pixel = AreaToPicture(point, picture_.size(), area.size())) {
      emit PicturePressed(*pixel);
    }
  }
  QFrame::mousePressEvent(event);
}

void PreviewCanvas::moveEvent(QMoveEvent* event) {
  QFrame::moveEvent(event);
  PlaceNote();
}

void PreviewCanvas::PlaceNote() {
  // In a parent 500 wide with the canvas at x 10 this gives 482, so the note runs from 16 to 498;
  // a negative result becomes 0 below.
  const int width = parentWidget() ? parentWidget()->width() - x() - 8 : 0;
  note_->setGeometry(x() + 6, y() + 3, qMax(width, 0), kNoteHeight);
}
