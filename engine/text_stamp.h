// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

#include "engine/stamp_values.h"

/// Larger font sizes draw at this size: a glyph of it already covers the largest image that
/// decodes, and font engines keep sizes in 16-bit or 26.6 fixed-point fields.
inline constexpr int kMaxTextPixelSize = 16384;

/// The ARGB brush colour built from a 0x00BBGGRR colour and an opacity.
QRgb TextArgb(int colour, int opacity);

/// Draws the text onto the canvas in place, unwrapped from (x, y) and within its reach
/// (TextReachOn); the canvas keeps its size. Draws nothing for an unknown family, a size of 0 or
/// less, or an empty text; sizes above kMaxTextPixelSize draw at that size.
/// Hints: 1 no antialiasing, full hinting; 2 no antialiasing, no hinting; 3 antialiasing, full
/// hinting; 4 antialiasing, no hinting; 5 antialiasing; anything else leaves Qt's defaults.
void StampText(QImage& canvas, const TextStamp& stamp);
/// The part of the canvas StampText can change: the text's layout box grown by an em (and 2
/// pixels) on every side for overhangs (italics, accents, underline), within the canvas; glyphs
/// beyond it are not drawn. Empty where StampText draws nothing.
QRect TextReachOn(const QImage& canvas, const TextStamp& stamp);

/// The text's layout box from (x, y): as wide as its widest line and as tall as its lines, as
/// StampText lays it out (glyphs may overhang it a little). Empty when StampText draws nothing
/// for the font, size or text. Needs a QGuiApplication; safe on any thread.
QRectF TextBox(const TextStamp& stamp);
