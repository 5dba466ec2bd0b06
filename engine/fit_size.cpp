// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/fit_size.h"

QSize FitWithin(const QSize& picture, const QSize& area) {
  if (picture.isEmpty() || area.isEmpty()) return {};
  if (picture.width() <= area.width() && picture.height() <= area.height()) return picture;
  // A very thin picture can round down to nothing: 5000 × 10 in 100 × 100 scales to 100 × 0, which
  // is raised to 100 × 1.
  return picture.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage ShrunkToFit(const QImage& image, const QSize& area) {
  const QSize size = FitWithin(image.size(), area);
  // An empty size, from an empty image or area, also returns the image unchanged.
  if (size.isEmpty() || size == image.size()) return image;
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
