// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/status_line.h"

// Shows short texts in a label that a timer hides again, and sends messages there or to the boxes
// by their title.
StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("状态行"));
  setAlignment(Qt::AlignRight | Qt::AlignTop);
  hide_.setSingleShot(true);
  hide_.setInterval(kShowMs);
  connect(&hide_, &QTimer::timeout, this, [this] {
    clear();
    hide();
  });
  hide();
}

void StatusLine::Say(const QString& text) {
  setText(text);
  show();
  raise();
  // Starting a running timer begins its wait anew, so each text gets the full 6 seconds.
  hide_.start();
}

void StatusLineSink::ShowMessage(const QString& text, const QString& title) {
  if (title == quiet_title_) {
    line_.Say(text);
  } else {
    ForwardingSink::ShowMessage(text, title);
  }
}
