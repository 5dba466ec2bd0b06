// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/ui_text.h"

#include <QCoreApplication>

namespace {

// Looks up Chinese source texts, as UTF-8 keys, under one shared context; a key no installed
// translator holds comes back unchanged.
constexpr char kContext[] = "Imarok";

}  // namespace

QString UiText(const char* chinese) { return QCoreApplication::translate(kContext, chinese); }

QString TranslatedUiText(const QString& text) {
  if (text.isEmpty()) return text;
  return QCoreApplication::translate(kContext, text.toUtf8().constData());
}
