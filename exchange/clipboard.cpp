// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

// Forwards both calls to Qt's clipboard and keeps no copy, so reads can return another program's
// text.
void SystemClipboard::PutClipboardText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

QString SystemClipboard::GetClipboardText() const { return QGuiApplication::clipboard()->text(); }
