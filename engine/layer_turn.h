// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include "engine/pass_input.h"

/// Turning a mark by any angle: the angle's arithmetic and the boxes it moves.

/// The angle as drawn, in degrees clockwise within [0, 360): any finite angle is reduced modulo
/// 360 (1e9 turns as 280 does); not a number and the infinities do not turn.
double TurnDegrees(double degrees);

/// How far a layer's mark turns when drawn: its own angle plus the angle of its tiling's grid
/// (the grid turns its marks with it), as TurnDegrees reduces it; 0 without either.
double MarkDegrees(const StampEffects& effects);

/// True when a layer turns or repeats: it is drawn through DrawPlacedLayer, never as it stands.
bool TurnsOrTiles(const StampEffects& effects);

/// The point of the box that a mark with this layout anchor turns around: the anchor's corner,
/// edge middle or centre (anchors as StampLayout numbers them); the top-left for free.
QPointF TurnPivot(Anchor anchor, const QRectF& box);

/// The layout anchor a layer turns around: its layout's, or free.
Anchor TurnAnchor(const PassLayer& layer);

/// The smallest pixel rectangle holding `box` turned by `degrees` around `pivot`; the box itself
/// when it does not turn.
QRect TurnedBox(const QRectF& box, const QPointF& pivot, double degrees);

/// The part of the plane that a mark turned by `degrees` around `pivot` draws onto a canvas of
/// this size from: the canvas turned back, as a bounding rectangle.
QRect TurnReach(const QSize& canvas, const QPointF& pivot, double degrees);
