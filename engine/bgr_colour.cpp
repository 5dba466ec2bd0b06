// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/bgr_colour.h"

// Packs and unpacks colours by shifts and masks, so both directions must keep the same byte order:
// red 1, green 2, blue 3 is 0x030201, or 197121.
QRgb RgbFromBgr(int bgr) {
  const auto value = static_cast<quint32>(bgr);
  return qRgb(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
              static_cast<int>((value >> 16) & 0xFFu));
}

QColor ColourFromBgr(int bgr) { return QColor(RgbFromBgr(bgr)); }

int BgrFromColour(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}
