// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/stored_frame.h"

#include <algorithm>

// Maps pixels between a photo's stored and upright positions with one signed axis matrix and an
// offset, built once in the constructor. Rectangles and images go back to stored order through
// FromUpright, while the pixel copy looks up each source with ToUpright, so both directions rest
// on the same map.
StoredFrame::StoredFrame(const QSize& stored, QImageIOHandler::Transformations turn)
    : stored_(stored), turned_(turn & QImageIOHandler::TransformationRotate90) {
  const int last_x = stored.width() - 1;
  const int last_y = stored.height() - 1;
  if (turn & QImageIOHandler::TransformationMirror) {
    map_.xx = -1;
    map_.dx = last_x;
  }
  if (turn & QImageIOHandler::TransformationFlip) {
    map_.yy = -1;
    map_.dy = last_y;
  }
  if (turned_) {
    // A quarter turn clockwise: (X, Y) = (last_y - y, x) of the mirrored and flipped pixels.
    const Map flat = map_;
    // For a 4 by 3 image that is only turned, this gives X = 2 - y and Y = x, so stored (3, 0)
    // shows at (2, 3).
    map_ = Map{-flat.yx, -flat.yy, flat.xx, flat.xy, last_y - flat.dy, flat.dx};
  }
}

QSize StoredFrame::Upright() const { return turned_ ? stored_.transposed() : stored_; }

QPoint StoredFrame::ToUpright(const QPoint& stored) const {
  return {map_.xx * stored.x() + map_.xy * stored.y() + map_.dx,
          map_.yx * stored.x() + map_.yy * stored.y() + map_.dy};
}

QPoint StoredFrame::FromUpright(const QPoint& upright) const {
  // The matrix moves and signs axes only: its inverse is its transpose.
  const int x = upright.x() - map_.dx;
  const int y = upright.y() - map_.dy;
  return {map_.xx * x + map_.yx * y, map_.xy * x + map_.yy * y};
}

QRect StoredFrame::ToStored(const QRect& upright) const {
  if (upright.isEmpty()) return {};
  const QPoint a = FromUpright(upright.topLeft());
  const QPoint b = FromUpright(upright.bottomRight());
  // Mirroring or turning can swap which corner comes first, so the smaller and larger coordinates
  // are sorted out again.
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QImage StoredFrame::ToStored(const QImage& pixels, const QPoint& at) const {
  const QRect area = ToStored(QRect(at, pixels.size()));
  QImage stored(area.size(), pixels.format());
  if (stored.isNull()) return {};
  for (int y = 0; y < area.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(stored.scanLine(y));
    for (int x = 0; x < area.width(); ++x) {
      // Walking the stored pixels and looking up their sources fills each one exactly once.
      const QPoint source = ToUpright(QPoint(area.x() + x, area.y() + y)) - at;
      line[x] = reinterpret_cast<const quint32*>(pixels.constScanLine(source.y()))[source.x()];
    }
  }
  return stored;
}
