// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QPoint>
#include <QRandomGenerator>
#include <QSize>

#include "engine/stamp_values.h"

/// The overlay turned or mirrored by a RotateFlipCode (other numbers: unchanged).
QImage RotateFlip(const QImage& overlay, int code);

/// The overlay's size after zooming: own × zoom ÷ 100 rounded down for zoom 0..100.
QSize ZoomedSize(const QSize& own, int zoom);

/// Top-left of a w × h overlay on a W × H image for placements 0..9 (0: at x, y; the anchors 5
/// pixels in from the edges) and the (10, 10) fallback.
QPoint AnchorPosition(int placement, const QSize& canvas, const QSize& overlay, int x, int y);

/// The overlay turned and scaled as it will be drawn, in the canvas's pixel format; null when
/// it has no pixels left. Preparing once lets a batch draw the same picture many times.
QImage PreparePicture(const QImage& overlay, int zoom, int rotate_flip);

/// Draws a prepared overlay at its placement (placement 10 draws `repeat` random anchors).
void DrawPreparedPicture(QImage& canvas, const QImage& prepared, const PictureStamp& stamp,
                         QRandomGenerator& random);

/// PreparePicture and DrawPreparedPicture in one. A null overlay draws nothing.
void StampPicture(QImage& canvas, const QImage& overlay, const PictureStamp& stamp,
                  QRandomGenerator& random);
