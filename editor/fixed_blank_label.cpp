// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/fixed_blank_label.h"

#include <QPainter>

// Measures and paints a caption word by word, with blank_width_ for each blank; sizeHint() and
// paintEvent() must split and add up alike, or the text outgrows its label.
FixedBlankLabel::FixedBlankLabel(const QString& caption, int blank_width, QWidget* parent)
    : QLabel(caption, parent), blank_width_(blank_width) {}

QSize FixedBlankLabel::sizeHint() const {
  int width = 0;
  // Blanks in a row give empty parts of width 0: "A  %" splits into "A", "" and "%", and its two
  // blanks are added below.
  for (const QString& part : text().split(u' ')) width += fontMetrics().horizontalAdvance(part);
  width += static_cast<int>(text().count(u' ')) * blank_width_;
  return QSize(width, fontMetrics().height());
}

void FixedBlankLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const QRect area = contentsRect();
  int x = area.left();
  const QStringList parts = text().split(u' ');
  for (int i = 0; i < parts.size(); ++i) {
    if (i > 0) x += blank_width_;
    const int advance = fontMetrics().horizontalAdvance(parts[i]);
    // TextDontClip keeps glyphs that reach past their advance whole.
    painter.drawText(QRect(x, area.top(), advance, area.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, parts[i]);
    x += advance;
  }
}
