// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/font_fitting.h"

#include <QFontMetrics>
#include <algorithm>

QFont FontFitting(const QFont& font, const QString& text, int width) {
  const int needed = QFontMetrics(font).horizontalAdvance(text);
  if (needed <= width || width <= 0) return font;
  QFont narrowed = font;
  narrowed.setStretch(std::max(1, 100 * width / needed));  // percent of the normal width
  return narrowed;
}
