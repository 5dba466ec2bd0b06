// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/picture_stamp.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anchor.h"

namespace {

constexpr int kMargin = 5;
constexpr int kFallback = 10;  // where a placement outside 0..9 (and not random) puts the picture

// The start of an overlay `length` long on a side `extent` long: a margin in from the start or
// the end, or centred.
double Along(AnchorSide side, double extent, double length) {
  // An overlay longer than its side gives a negative start for the middle and the end: 160 on 100
  // starts at -30 or -65, so the canvas edges cut it.
  switch (side) {
    case AnchorSide::kStart:
      return kMargin;
    case AnchorSide::kMiddle:
      return extent / 2 - length / 2;
    case AnchorSide::kEnd:
      return extent - length - kMargin;
  }
  return kMargin;
}

// Positive angles turn clockwise, since y grows downwards; 90 and 270 swap width and height.
QImage Rotated(const QImage& image, int degrees) {
  return image.transformed(QTransform().rotate(degrees));
}

}  // namespace

QImage RotateFlip(const QImage& overlay, int code) {
  if (overlay.isNull()) return overlay;
  // A code that matches no case falls out of the switch and leaves the overlay as it is.
  switch (static_cast<RotateFlipCode>(code)) {
    case RotateFlipCode::kTurn90:
      return Rotated(overlay, 90);
    case RotateFlipCode::kTurn180:
      return Rotated(overlay, 180);
    case RotateFlipCode::kTurn270:
      return Rotated(overlay, 270);
    case RotateFlipCode::kMirror:
      return overlay.mirrored(true, false);
    case RotateFlipCode::kTurn90Mirror:
      // The turn comes before the mirroring: the other way round, the result would be that of
      // kTurn270Mirror.
      return Rotated(overlay, 90).mirrored(true, false);
    case RotateFlipCode::kFlip:
      return overlay.mirrored(false, true);
    case RotateFlipCode::kTurn270Mirror:
      return Rotated(overlay, 270).mirrored(true, false);
    case RotateFlipCode::kNone:
      break;
  }
  return overlay;
}

QSize ZoomedSize(const QSize& own, int zoom) {
  // The 64-bit type keeps width times percent from overflowing an int. A thin overlay can lose a
  // side: 15 × 5 at zoom 10 gives 1 × 0, which PreparePicture answers with a null image.
  const qint64 percent = std::clamp(zoom, 0, 100);
  return QSize(static_cast<int>(own.width() * percent / 100),
               static_cast<int>(own.height() * percent / 100));
}

QPoint AnchorPosition(int placement, const QSize& canvas, const QSize& overlay, int x, int y) {
  const std::optional<Anchor> anchor = AnchorOfNumber(placement);
  if (!anchor) return QPoint(kFallback, kFallback);
  if (anchor == Anchor::kFree) return QPoint(x, y);
  const AnchorPlace place = PlaceOf(*anchor);
  const double left = Along(place.column, canvas.width(), overlay.width());
  double top = Along(place.row, canvas.height(), overlay.height());
  // The middle right has always sat a margin higher than the middle left.
  if (anchor == Anchor::kMiddleRight) top -= kMargin;
  // Truncation goes towards zero on both sides of the edge: on a width of 100, a centred 33 goes
  // from 33.5 to 33 and a centred 133 from -16.5 to -16.
  return QPoint(static_cast<int>(std::trunc(left)), static_cast<int>(std::trunc(top)));
}

QImage PreparePicture(const QImage& overlay, int zoom, int rotate_flip) {
  if (overlay.isNull()) return {};
  QImage turned = RotateFlip(overlay, rotate_flip);
  // Measured after the turn, so that the size has the turned sides: 200 × 100 turned by 90 at zoom
  // 50 becomes 50 × 100.
  const QSize size = ZoomedSize(turned.size(), zoom);
  if (size.isEmpty()) return {};
  if (size != turned.size()) {
    turned = turned.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return turned.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void DrawPreparedPicture(QImage& canvas, const QImage& prepared, const PictureStamp& stamp,
                         QRandomGenerator& random) {
  if (canvas.isNull() || prepared.isNull()) return;
  QPainter painter(&canvas);
  if (stamp.placement != kRandomPlacement) {
    painter.drawImage(
        AnchorPosition(stamp.placement, canvas.size(), prepared.size(), stamp.x, stamp.y),
        prepared);
    return;
  }
  // A repeat of 0 or less still draws once, and 20 draws nine times.
  const int draws = std::clamp(stamp.repeat, 1, 9);
  for (int i = 0; i < draws; ++i) {
    // The upper bound is exclusive, so this gives 1 to 9 and never the free placement 0, which is
    // why x and y can be passed as 0. The same anchor may come up again, and the picture is then
    // composited over itself.
    const int anchor = static_cast<int>(random.bounded(1, 10));
    painter.drawImage(AnchorPosition(anchor, canvas.size(), prepared.size(), 0, 0), prepared);
  }
}

void StampPicture(QImage& canvas, const QImage& overlay, const PictureStamp& stamp,
                  QRandomGenerator& random) {
  DrawPreparedPicture(canvas, PreparePicture(overlay, stamp.zoom, stamp.rotate_flip), stamp,
                      random);
}
