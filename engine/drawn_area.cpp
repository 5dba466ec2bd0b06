// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/drawn_area.h"

#include <algorithm>
#include <iterator>

namespace {

bool RowIsClear(const quint32* line, int width) {
  quint32 any = 0;  // no early exit: the loop vectorises
  for (int x = 0; x < width; ++x) any |= line[x];
  return any == 0;
}

}  // namespace

QRect DrawnArea(const QImage& image, const QRect& within) {
  const QRect area = within.intersected(image.rect());
  // `left` starts just past the area so that the first drawn row lowers it; a negative `top` means
  // no drawn row yet.
  int top = -1, bottom = -1, left = area.right() + 1, right = -1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y)) + area.left();
    if (RowIsClear(line, area.width())) continue;
    const auto* end = line + area.width();
    const auto is_drawn = [](quint32 pixel) { return pixel != 0; };
    const auto* first = std::find_if(line, end, is_drawn);
    // Searches backwards from the end, stopping short of `first`. If nothing else is drawn, the
    // result's base is `first + 1`, so the last pixel is `first` itself: with only pixel 3 drawn,
    // the base is at 4 and 4 - 1 gives 3.
    const auto last = std::find_if(std::make_reverse_iterator(end),
                                   std::make_reverse_iterator(first + 1), is_drawn);
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, area.left() + static_cast<int>(first - line));
    right = std::max(right, area.left() + static_cast<int>(last.base() - line) - 1);
  }
  if (top < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}
