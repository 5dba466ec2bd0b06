// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <utility>

#include "editor/forwarding_sink.h"

/// Passes every message and question on to `sink` (which must outlive it) and notes whether a
/// message with the title `watched` went by: how the window learns that an exchange succeeded.
class ReportWatch : public ForwardingSink {
 public:
  ReportWatch(MessageSink& sink, QString watched)
      : ForwardingSink(sink), watched_(std::move(watched)) {}

  /// Forgets what went by; Seen() is false until the next message with the title.
  void Reset() { seen_ = false; }
  bool Seen() const { return seen_; }

  void ShowMessage(const QString& text, const QString& title) override {
    if (title == watched_) seen_ = true;
    ForwardingSink::ShowMessage(text, title);
  }

 private:
  QString watched_;
  bool seen_ = false;
};
