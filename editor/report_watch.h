// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <utility>

#include "exchange/message_sink.h"

/// Passes every message and question on to `sink` (which must outlive it) and notes whether a
/// message with the title `watched` went by: how the window learns that an exchange succeeded.
class ReportWatch : public MessageSink {
 public:
  ReportWatch(MessageSink& sink, QString watched) : sink_(sink), watched_(std::move(watched)) {}

  /// Forgets what went by; Seen() is false until the next message with the title.
  void Reset() { seen_ = false; }
  bool Seen() const { return seen_; }

  void ShowMessage(const QString& text, const QString& title) override {
    if (title == watched_) seen_ = true;
    sink_.ShowMessage(text, title);
  }
  bool AskYesNo(const QString& text, const QString& title) override {
    return sink_.AskYesNo(text, title);
  }
  int AskChoice(const QString& text, const QString& title, const QStringList& answers, int preset,
                int escape) override {
    return sink_.AskChoice(text, title, answers, preset, escape);
  }

 private:
  MessageSink& sink_;
  QString watched_;
  bool seen_ = false;
};
