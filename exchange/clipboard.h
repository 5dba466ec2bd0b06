// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// Plain text on the clipboard. Texts stay Unicode end to end.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  /// Replaces the whole clipboard content with the text.
  virtual void PutClipboardText(const QString& text) = 0;
  /// The clipboard's plain text; empty when it holds no text.
  virtual QString GetClipboardText() const = 0;
};

/// The system clipboard (QGuiApplication::clipboard()); needs a QGuiApplication.
class SystemClipboard : public Clipboard {
 public:
  void PutClipboardText(const QString& text) override;
  QString GetClipboardText() const override;
};
