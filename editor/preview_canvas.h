// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QString>

class QLabel;

/// The preview canvas: shows one picture centred in its client area (inside a single-line
/// border), shrunk uniformly with smooth scaling when it does not fit, never enlarged, on the
/// window's face colour. Keeps the picture at full resolution for saving. With no picture it can
/// say why in a line of text, drawn by a note beside it in the parent (so the line stays visible
/// even when the canvas is sized 0 × 0).
class PreviewCanvas : public QFrame {
  Q_OBJECT

 public:
  explicit PreviewCanvas(QWidget* parent);

  /// Shows the picture; a null picture empties the canvas, and `problem` says why. `shown`, when
  /// given, is the picture already shrunk for AreaInDevicePixels (so the window's thread need
  /// not shrink a large photo); used while it fits the picture's place.
  void SetPicture(const QImage& picture, const QString& problem = {}, const QImage& shown = {});
  /// The client area's size in device pixels.
  QSize AreaInDevicePixels() const;
  const QImage& Picture() const { return picture_; }
  QString Problem() const;

 signals:
  /// The left button went down over the picture, at this pixel of the picture itself.
  void PicturePressed(const QPoint& pixel);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void PlaceNote();

  QImage picture_;
  QPixmap shown_;       ///< the picture scaled to its place, remade when the place changes
  QImage given_shown_;  ///< the shrunk copy SetPicture was given, until shown_ is made
  QSize shown_for_;     ///< the place's size in device pixels that `shown_` was made for
  QLabel* note_;
};
