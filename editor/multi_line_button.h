// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QPushButton>

/// A push button whose caption has several lines ('\n'), packed tightly enough to fit a button
/// shorter than the font's line spacing times the line count.
class MultiLineButton : public QPushButton {
  Q_OBJECT

 public:
  MultiLineButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};
