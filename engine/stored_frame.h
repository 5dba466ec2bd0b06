// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QImageIOHandler>
#include <QRect>
#include <QSize>

/// How a photo's pixels as stored turn into the upright picture a viewer shows (its EXIF
/// orientation, as Qt's reader applies it: mirrored and flipped first, then turned a quarter):
/// a map of whole pixels, both ways exact.
class StoredFrame {
 public:
  StoredFrame(const QSize& stored, QImageIOHandler::Transformations turn);

  QSize Stored() const { return stored_; }
  QSize Upright() const;
  /// The stored pixels that show at `upright` (a rectangle of the upright picture).
  QRect ToStored(const QRect& upright) const;
  /// The 32-bit pixels `pixels`, which show at `at` upright, as stored.
  QImage ToStored(const QImage& pixels, const QPoint& at) const;

 private:
  // Upright (X, Y) = (xx x + xy y + dx, yx x + yy y + dy) of stored (x, y): each a 0 or ±1.
  struct Map {
    int xx = 1, xy = 0, yx = 0, yy = 1, dx = 0, dy = 0;
  };
  QPoint ToUpright(const QPoint& stored) const;
  QPoint FromUpright(const QPoint& upright) const;

  QSize stored_;
  bool turned_ = false;
  Map map_;
};
