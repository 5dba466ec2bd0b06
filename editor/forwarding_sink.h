// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include "exchange/message_sink.h"

/// Passes every message and question on to `sink` (which must outlive it); sinks that look at
/// or divert some messages derive from it.
class ForwardingSink : public MessageSink {
 public:
  explicit ForwardingSink(MessageSink& sink) : sink_(sink) {}

  void ShowMessage(const QString& text, const QString& title) override {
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
};
