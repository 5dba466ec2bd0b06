// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include "document/layer_row.h"
#include "document/row_layout.h"
#include "engine/stamp_effects.h"

/// Reads the row's effect cells (blanks around a value are allowed; numbers decimal with a point,
/// colours "#RRGGBB" or "#AARRGGBB"; flags "1" or "0"). An outline is drawn where its width is
/// above 0, a shadow or a box where any of its cells holds something; colours left empty are
/// black for an outline and half-transparent black for a shadow or a box. With the turn flag the
/// rotation cell is the angle ("Null" or empty: 0). A cell that holds a bad value is left out of
/// the result and, with `problem` given, the first one is described there (as for layout cells).
StampEffects ReadRowEffects(const LayerRow& row, std::optional<LayoutProblem>* problem = nullptr);

/// The colour an empty shadow or box colour cell reads as: half-transparent black.
QColor DefaultEffectShade();
/// The pattern an effect colour's text matches: "#RRGGBB" or "#AARRGGBB", nothing around it.
QString EffectColourPattern();
/// The colour of an effect colour's text; nothing when the text does not match the pattern.
std::optional<QColor> EffectColourOfText(const QString& text);
/// The text of an effect colour: "#RRGGBB" when opaque, "#AARRGGBB" otherwise.
QString EffectColourText(const QColor& colour);

/// The effect cells' texts for the effects (and the rotation cell, for a turn); cells without a
/// value stay empty.
void WriteRowEffects(LayerRow& row, const StampEffects& effects);
