// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <utility>

#include "exchange/clipboard.h"

/// A clipboard that holds one text in memory and counts the puts.
class FakeClipboard : public Clipboard {
 public:
  explicit FakeClipboard(QString text = {}) : text_(std::move(text)) {}

  void PutClipboardText(const QString& text) override {
    text_ = text;
    ++put_count_;
  }
  QString GetClipboardText() const override { return text_; }

  const QString& Text() const { return text_; }
  int PutCount() const { return put_count_; }

 private:
  QString text_;
  int put_count_ = 0;
};
