/*
 * Converts between QColor and the layer list's packed integers: 0x00FF8000 gives red 0, green 128,
 * blue 255.
 */
#include "editor/bgr_colour.h"

QColor ColourFromBgr(int bgr) {
  const auto value = static_cast<unsigned>(bgr);
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

int BgrFromColour(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}
