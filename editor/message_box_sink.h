// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include "exchange/message_sink.h"

class QWidget;

/// Shows each message in a modal message box over the window: text, title, OK, no icon.
class MessageBoxSink : public MessageSink {
 public:
  explicit MessageBoxSink(QWidget* parent) : parent_(parent) {}

  void ShowMessage(const QString& text, const QString& title) override;
  /// A message box with Yes and No (No is the default button).
  bool AskYesNo(const QString& text, const QString& title) override;
  /// A message box with one button per answer.
  int AskChoice(const QString& text, const QString& title, const QStringList& answers, int preset,
                int escape) override;
  /// A line edit in a dialog with OK and Cancel.
  std::optional<QString> AskText(const QString& text, const QString& title,
                                 const QString& proposed) override;

 private:
  QWidget* parent_;
};
