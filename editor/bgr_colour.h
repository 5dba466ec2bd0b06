#pragma once

#include <QColor>

/// Colours as the layer list stores them: an integer 0x00BBGGRR, red in the lowest byte.

/// The opaque colour an integer names; the top byte is ignored.
QColor ColourFromBgr(int bgr);
/// The integer of a colour's red, green and blue; alpha is dropped.
int BgrFromColour(const QColor& colour);
