// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

/// The languages of the window. Chinese is the source of every text and the default.
enum class UiLanguage { kChinese, kEnglish };

/// The window's language: `chosen` ("zh" or "en", as given by --lang) when not empty, else the
/// first of the system's UI languages (most preferred first, as QLocale::uiLanguages gives them)
/// that is Chinese or English; Chinese when none is, as under the C/POSIX locale.
UiLanguage ChooseUiLanguage(const QStringList& system_languages, const QString& chosen = {});

/// Installs the application's translators for the language, as children of the application:
/// Qt's own texts (file and colour dialogs, message box buttons) from the system's Qt
/// translations, in the system's Chinese when it has one, else Simplified Chinese; and for
/// English the window's English texts, compiled in at build time. Returns false when a
/// translation could not be loaded (the window then shows that part in its source language).
bool InstallTranslations(QCoreApplication& app, UiLanguage language,
                         const QStringList& system_languages);
