// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <optional>

#include "engine/pass_input.h"

/// A layer as it is drawn on a canvas of one size, in plain pixels.
struct PlacedLayer {
  PassLayer layer;  ///< without layout or design; x, y and the text's size in pixels
  QImage picture;   ///< a picture as drawn (turned, scaled, cut to the canvas); null: nothing
  QRect box;        ///< where the whole mark falls unturned, on the canvas or not; empty: unknown
  /// Where a turned mark turns: its anchor's point on the unturned mark (see TurnPivot).
  QPointF pivot;
};

/// True when how the layer is drawn depends on the canvas's size: it has a layout, or a design
/// size that a canvas of another size fits it to.
bool DependsOnCanvas(const PassLayer& layer);

/// What PlaceLayer needs of a picture layer's decoded file: for a layer that depends on the
/// canvas the overlay turned (unscaled), for any other the overlay as PreparePicture makes it.
/// Null for a null overlay.
QImage PictureSource(const PassLayer& layer, const QImage& decoded);

/// The layer placed on a canvas of this size. A layer that does not depend on the canvas, or one
/// without layout drawn on its design size, keeps its pixel values exactly. With a layout, the
/// size given replaces a text's size and a picture's zoom (a picture is then scaled up as well as
/// down, smoothly); a picture larger than the canvas is scaled only where it shows, so nothing
/// larger than the canvas is allocated. A turned or tiled layer keeps its effects, their gaps in
/// pixels; a tiling whose mark is larger than the canvas (by area) is dropped, its angle added to
/// the mark's; a turned picture keeps what can turn onto the canvas, a tiled one all of itself.
/// Needs a QGuiApplication (fonts); safe on any thread.
PlacedLayer PlaceLayer(const PassLayer& layer, const QImage& picture_source, const QSize& canvas);

/// Where a placed mark falls as drawn: its box turned with it (see TurnedBox).
QRect ShownBox(const PlacedLayer& placed);

/// The cut of a placed layer on a canvas of this size; nothing when at least half of it shows, or
/// when it repeats over the canvas.
std::optional<CutMark> CutOf(const PlacedLayer& placed, int index, const QSize& canvas);

/// Where a picture layer whose file (turned upright, unscaled) has the `source` size lands on a
/// canvas of this size, as PlaceLayer puts it; empty when unknown. Decodes nothing.
QRect PictureBoxOn(const PassLayer& layer, const QSize& source, const QSize& canvas);
