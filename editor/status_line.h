// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QLabel>
#include <QTimer>
#include <utility>

#include "editor/forwarding_sink.h"

/// The status line under the canvas ("状态行"), right of the warning line: says for a few seconds
/// that something went well (a copy to the clipboard) without a box that must be clicked away.
class StatusLine : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kShowMs = 6000;

  explicit StatusLine(QWidget* parent);

  /// Shows the text, and hides it kShowMs later unless another came since.
  void Say(const QString& text);

 private:
  QTimer hide_;
};

/// A message sink for reports that are not worth a box: messages under the title `quiet_title`
/// go to the status line, every other one (errors, questions) to `boxes`. Both must outlive it.
class StatusLineSink : public ForwardingSink {
 public:
  StatusLineSink(StatusLine& line, MessageSink& boxes, QString quiet_title)
      : ForwardingSink(boxes), line_(line), quiet_title_(std::move(quiet_title)) {}

  void ShowMessage(const QString& text, const QString& title) override;

 private:
  StatusLine& line_;
  QString quiet_title_;
};
