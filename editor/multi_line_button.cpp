// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/multi_line_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace {

// Lets the style draw the button face with its text blanked, then paints the caption's lines
// itself, centred and at a common step that shrinks below the font height when room is short.
constexpr int kVerticalMargin = 2;

}  // namespace

void MultiLineButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);

  const QStringList lines = text().split(u'\n');
  const int count = static_cast<int>(lines.size());
  // split() yields one entry even for an empty caption, so count is never zero. At height 38 with
  // three lines, room is 34 / 3 = 11; a 16-pixel font then steps by 11 and top is 2.
  const int room = (height() - 2 * kVerticalMargin) / count;
  const int step = std::max(1, std::min(fontMetrics().height(), room));
  const int top = (height() - step * count) / 2;
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  for (int i = 0; i < count; ++i) {
    painter.drawText(QRect(0, top + i * step, width(), step), Qt::AlignCenter | Qt::TextDontClip,
                     lines[i]);
  }
}
