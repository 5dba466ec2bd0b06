// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QRandomGenerator>

#include "engine/layer_placement.h"

/// Draws one layer onto the canvas where its values put it: its text, or its picture as
/// PreparePicture made it (a null picture draws nothing); a random placement takes its anchors from
/// `random`. Safe on any thread, with a generator of its own or Qt's global one.
void DrawPassLayer(QImage& canvas, const PassLayer& layer, const QImage& prepared_picture,
                   QRandomGenerator& random);

/// Draws a placed layer onto the canvas: as DrawPassLayer draws it, turned by its angle around
/// its pivot, and repeated over the whole canvas by its tiling. The mark is drawn once, alone,
/// and its pixels turned (smoothly; quarter turns exactly, as RotateFlip turns) and composited;
/// a tiling draws that one turned copy at every place of its grid (TilePositions). A random
/// placement (10) repeats as it always has, unturned. Allocates no more than a few times the
/// canvas for a layer PlaceLayer placed. Safe on any thread.
void DrawPlacedLayer(QImage& canvas, const PlacedLayer& placed, QRandomGenerator& random);

/// The part of the canvas DrawPlacedLayer can change: a picture's own rectangle, an unturned and
/// untiled text's reach (TextWithEffectsReach); the whole canvas for turned, tiled or randomly
/// placed marks.
QRect PlacedLayerReach(const QImage& canvas, const PlacedLayer& placed);
