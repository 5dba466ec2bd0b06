// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/picture_stamp.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 5;

QImage Rotated(const QImage& image, int degrees) {
  return image.transformed(QTransform().rotate(degrees));
}

}  // namespace

QImage RotateFlip(const QImage& overlay, int code) {
  if (overlay.isNull()) return overlay;
  switch (code) {
    case 1:
      return Rotated(overlay, 90);
    case 2:
      return Rotated(overlay, 180);
    case 3:
      return Rotated(overlay, 270);
    case 4:
      return overlay.mirrored(true, false);
    case 5:
      return Rotated(overlay, 90).mirrored(true, false);
    case 6:
      return overlay.mirrored(false, true);
    case 7:
      return Rotated(overlay, 270).mirrored(true, false);
    default:
      return overlay;
  }
}

QSize ZoomedSize(const QSize& own, int zoom) {
  const qint64 percent = std::clamp(zoom, 0, 100);
  return QSize(static_cast<int>(own.width() * percent / 100),
               static_cast<int>(own.height() * percent / 100));
}

QPoint AnchorPosition(int placement, const QSize& canvas, const QSize& overlay, int x, int y) {
  const double W = canvas.width(), H = canvas.height();
  const double w = overlay.width(), h = overlay.height();
  const double centre_x = W / 2 - w / 2, middle_y = H / 2 - h / 2;
  const double right = W - w - kMargin, bottom = H - h - kMargin;
  double left = 10, top = 10;
  switch (placement) {
    case 0:
      left = x;
      top = y;
      break;
    case 1:
      left = kMargin;
      top = kMargin;
      break;
    case 2:
      left = centre_x;
      top = kMargin;
      break;
    case 3:
      left = right;
      top = kMargin;
      break;
    case 4:
      left = right;
      top = middle_y - kMargin;
      break;
    case 5:
      left = right;
      top = bottom;
      break;
    case 6:
      left = centre_x;
      top = bottom;
      break;
    case 7:
      left = kMargin;
      top = bottom;
      break;
    case 8:
      left = kMargin;
      top = middle_y;
      break;
    case 9:
      left = centre_x;
      top = middle_y;
      break;
    default:
      break;
  }
  return QPoint(static_cast<int>(std::trunc(left)), static_cast<int>(std::trunc(top)));
}

QImage PreparePicture(const QImage& overlay, int zoom, int rotate_flip) {
  if (overlay.isNull()) return {};
  QImage turned = RotateFlip(overlay, rotate_flip);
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
  const int draws = std::clamp(stamp.repeat, 1, 9);
  for (int i = 0; i < draws; ++i) {
    const int anchor = static_cast<int>(random.bounded(1, 10));
    painter.drawImage(AnchorPosition(anchor, canvas.size(), prepared.size(), 0, 0), prepared);
  }
}

void StampPicture(QImage& canvas, const QImage& overlay, const PictureStamp& stamp,
                  QRandomGenerator& random) {
  DrawPreparedPicture(canvas, PreparePicture(overlay, stamp.zoom, stamp.rotate_flip), stamp,
                      random);
}
