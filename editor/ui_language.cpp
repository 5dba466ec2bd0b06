// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Picks the window's language from the chosen tag and the system's list, then loads the
// translation that language needs. A tag counts as a language only when it equals the code or
// continues it with a dash or underscore, so zh-TW is Chinese and zho is not. An empty choice
// matches neither language and leaves the decision to the list.
bool IsLanguage(const QString& tag, QLatin1String language) {
  return tag.compare(language, Qt::CaseInsensitive) == 0 ||
         tag.startsWith(language + QLatin1Char('-'), Qt::CaseInsensitive) ||
         tag.startsWith(language + QLatin1Char('_'), Qt::CaseInsensitive);
}

bool Install(QCoreApplication& app, const QString& file, const QString& folder = {}) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(file, folder)) {
    // A translator that failed to load would otherwise stay a child of the application until that
    // ends.
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

}  // namespace

UiLanguage ChooseUiLanguage(const QStringList& system_languages, const QString& chosen) {
  if (IsLanguage(chosen, QLatin1String("en"))) return UiLanguage::kEnglish;
  if (IsLanguage(chosen, QLatin1String("zh"))) return UiLanguage::kChinese;
  // List order decides: fr, en-GB, zh-CN gives English.
  for (const QString& tag : system_languages) {
    if (IsLanguage(tag, QLatin1String("zh"))) return UiLanguage::kChinese;
    if (IsLanguage(tag, QLatin1String("en"))) return UiLanguage::kEnglish;
  }
  return UiLanguage::kChinese;
}

bool InstallTranslations(QCoreApplication& app, UiLanguage language,
                         const QStringList& system_languages) {
  if (language == UiLanguage::kEnglish) {
    // Qt's own texts are English already.
    return Install(app, QStringLiteral(":/i18n/imarok_en.qm"));
  }
  // Traditional Chinese for a system that prefers it; Simplified Chinese, the language of the
  // window's texts, for every other.
  QString qt_file = QStringLiteral("qtbase_zh_CN");
  for (const QString& tag : system_languages) {
    if (!IsLanguage(tag, QLatin1String("zh"))) continue;
    const QLocale locale(tag);
    if (locale.script() == QLocale::TraditionalChineseScript)
      qt_file = QStringLiteral("qtbase_zh_TW");
    // The first Chinese tag settles it: zh-TW ahead of zh-CN keeps Traditional.
    break;
  }
  return Install(app, qt_file, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
