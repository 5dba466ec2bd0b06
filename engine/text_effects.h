// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QRectF>

#include "engine/stamp_effects.h"
#include "engine/stamp_values.h"

/// The effects with their lengths within limits: outline width, padding, corner radius and blur
/// from 0 to their maximum (negative and NaN as 0), shadow offsets within ±kMaxEffectPixels. An
/// outline of width 0 is none. Tiling, turn and template are left as they are.
StampEffects ClampedEffects(StampEffects effects);

/// The effects with their lengths multiplied by `factor`: a layout that draws the text at
/// another size than its own scales them with it. A non-zero outline stays at least 1 pixel wide.
StampEffects ScaledEffects(StampEffects effects, double factor);

/// The box of the whole mark a text makes: its layout box grown by its outline and by its
/// background box's padding (as clamped). The shadow is left out: it is where the mark's shade
/// falls, not the mark. The layout box itself without effects.
QRectF MarkBox(const QRectF& text_box, const StampEffects& effects);

/// Draws the text with its effects: the background box, then the shadow (of the letters and
/// their outline), then the outline, then the letters as StampText draws them; each effect in its
/// own colour and alpha, the text's opacity counting for its letters only. Values are clamped
/// first (ClampedEffects), and no buffer exceeds the canvas grown by the blur. Without outline,
/// shadow or box this is StampText exactly. Needs a QGuiApplication; safe on any thread.
void StampTextWithEffects(QImage& canvas, const TextStamp& stamp, const StampEffects& effects);
/// The part of the canvas StampTextWithEffects can change (StampText's reach, TextReachOn, for a
/// text without outline, shadow or box).
QRect TextWithEffectsReach(const QImage& canvas, const TextStamp& stamp,
                           const StampEffects& effects);
