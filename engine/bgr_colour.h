// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QColor>
#include <QRgb>

/// Colours as the layer list stores them: an integer 0x00BBGGRR, red in the lowest byte. The one
/// place that unpacks them, for the window's colour controls and for drawing.

/// The opaque colour an integer names; the top byte is ignored.
QRgb RgbFromBgr(int bgr);
QColor ColourFromBgr(int bgr);
/// The integer of a colour's red, green and blue; alpha is dropped.
int BgrFromColour(const QColor& colour);
