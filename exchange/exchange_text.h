// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QCoreApplication>
#include <QString>

/// A text of the exchange features for the user, written in Chinese, in the window's language:
/// looked up in the translation installed under the window's context; the text itself when none
/// is installed (the command line, tests).
inline QString ExchangeText(const char* chinese) {
  return QCoreApplication::translate("Imarok", chinese);
}
