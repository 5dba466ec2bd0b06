// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/fit_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/fit_size.h"

// Centres the shrunken picture in its area and maps area points back through the same rectangle,
// so drawing and picking agree.
QRect FitCentred(const QSize& picture, const QSize& area) {
  const QSize drawn = FitWithin(picture, area);
  if (drawn.isEmpty()) return {};
  return QRect(QPoint((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2),
               drawn);
}

std::optional<QPoint> AreaToPicture(const QPoint& point, const QSize& picture, const QSize& area) {
  const QRect drawn = FitCentred(picture, area);
  // An empty rectangle contains no point, so the divisions below never meet a zero length.
  if (!drawn.contains(point)) return std::nullopt;
  const auto map = [](int offset, int drawn_length, int length) {
    // Measures from the pixel's middle: 400 pixels drawn as 100 put offset 0 at 2.0, pixel 2.
    const double exact = (offset + 0.5) * length / drawn_length;
    return std::clamp(static_cast<int>(std::floor(exact)), 0, length - 1);
  };
  return QPoint(map(point.x() - drawn.x(), drawn.width(), picture.width()),
                map(point.y() - drawn.y(), drawn.height(), picture.height()));
}
