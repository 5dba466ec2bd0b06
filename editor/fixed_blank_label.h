// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QLabel>

/// A one-line label whose blanks are each `blank_width` pixels wide, whatever the font's blank
/// measures: captions that pad with blanks to reach past a control laid over them (the unit
/// signs of "图片缩放       %") keep their layout in any font.
class FixedBlankLabel : public QLabel {
  Q_OBJECT

 public:
  FixedBlankLabel(const QString& caption, int blank_width, QWidget* parent);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int blank_width_;
};
