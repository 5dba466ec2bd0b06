// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include "engine/anchor.h"

/// Where a layer sits and how big it is, measured on the image it is drawn on. A free anchor
/// (engine/anchor.h) takes the offset as the top-left, as a layer's x and y do. The offset runs
/// from the anchor into the image: a bottom-right mark with offset (3, 3) keeps 3 from the right
/// and the bottom edge; in the centre column x runs rightwards, in the middle row y downwards.
struct StampLayout {
  enum class Unit {
    kPixels,
    kShorterSidePercent,  ///< percent of the shorter side of the image drawn on
  };
  Anchor anchor = Anchor::kFree;
  Unit unit = Unit::kPixels;
  double x = 0;
  double y = 0;
  double size = 0;  ///< a text's em size, a picture's longer edge; 0: the layer's own size

  friend bool operator==(const StampLayout&, const StampLayout&) = default;
};

/// A length of the layout (offset or size) in pixels of the canvas.
double LayoutPixels(const StampLayout& layout, double value, const QSize& canvas);

/// The top-left of a box of the given size placed by the layout on the canvas, rounded to the
/// nearest pixel and kept within a few canvas sizes of it (absurd offsets land off the image).
QPoint LayoutTopLeft(const StampLayout& layout, const QSize& canvas, const QSizeF& box);

/// The offset, in the layout's unit, that places a mark where `box` is on the image (the box's
/// size taken as the mark's). A box of no size is a point: the offset brings the mark's point
/// matching its anchor (its corner, edge middle or centre; the top-left for free) there.
QPointF OffsetToBox(const StampLayout& layout, const QSize& image, const QRectF& box);

/// The anchor nearest to where a box sits on an image: the third of the width and of the height
/// its centre falls in (the middle third of both: the centre).
Anchor NearestAnchor(const QRectF& box, const QSize& image);

/// A layout that puts a box of `size` (its em size or longer edge, in pixels) where it sits on
/// the design image, measured from its nearest anchor in percent of the design's shorter side:
/// on an image of another size, offset and size follow the ratio of the shorter sides.
StampLayout FittedLayout(const QRectF& box, const QSize& design, double size);

/// True when less than half of the box's area lies on the canvas (an empty box is never cut).
bool MostlyOffCanvas(const QRect& box, const QSize& canvas);

/// A layer that an image shows less than half of.
struct CutMark {
  int index = 0;            ///< the layer's place in its list, from 0
  bool off_canvas = false;  ///< nothing of it shows
};
