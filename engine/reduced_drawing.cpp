// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/reduced_drawing.h"

#include <QPainter>
#include <cmath>

#include "engine/canvas_memory.h"
#include "engine/drawn_area.h"
#include "engine/prepared_layers.h"

void DrawLayersReduced(const PreparedLayers& layers, QImage& reduced, const QSize& full,
                       const TemplatePhoto& photo) {
  if (reduced.isNull() || full.isEmpty()) return;
  QImage drawn = ClearCanvas(full);
  if (drawn.isNull()) return;
  // Layers are converted to the canvas's colour space as they would be on the photo itself.
  drawn.setColorSpace(reduced.colorSpace());
  layers.Draw(drawn, photo);
  const QRect area = DrawnArea(drawn, drawn.rect());
  if (area.isEmpty()) return;
  // The drawn area on the reduced canvas, grown to whole pixels, and the full-size area that maps
  // onto exactly those pixels.
  const double sx = double(reduced.width()) / full.width();
  const double sy = double(reduced.height()) / full.height();
  const QRect target(QPoint(int(std::floor(area.left() * sx)), int(std::floor(area.top() * sy))),
                     QPoint(int(std::ceil((area.right() + 1) * sx)) - 1,
                            int(std::ceil((area.bottom() + 1) * sy)) - 1));
  const QRect source =
      QRect(QPoint(int(std::floor(target.left() / sx)), int(std::floor(target.top() / sy))),
            QPoint(int(std::ceil((target.right() + 1) / sx)) - 1,
                   int(std::ceil((target.bottom() + 1) / sy)) - 1))
          .intersected(drawn.rect());
  // Read in place, not copied: the area may be most of a large canvas.
  const QImage area_view(drawn.constScanLine(source.top()) + qsizetype{source.left()} * 4,
                         source.width(), source.height(), drawn.bytesPerLine(), drawn.format());
  const QImage shrunk =
      area_view.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter painter(&reduced);
  painter.drawImage(target.topLeft(), shrunk);
}
