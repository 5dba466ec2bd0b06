// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>

/// The window's language as the arguments choose it.
struct LanguageOption {
  QString language;  ///< "zh", "en", or empty for the system's choice
  QString problem;   ///< a usage error to print (exit status 2); empty when fine
};

/// Takes `--lang zh|en` (or `--lang=zh|en`) out of the arguments after the program name, so that
/// the rest tells the window from a command. A missing or unknown language is a problem.
LanguageOption TakeLanguageOption(QStringList& arguments);
