// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QApplication>
#include <QLocale>
#include <cstdio>

#include "app/command_line.h"
#include "app/launch_choice.h"
#include "app/window_arguments.h"
#include "editor/main_window.h"
#include "editor/ui_language.h"
#include "engine/process_setup.h"

int main(int argc, char* argv[]) {
  // A command runs headless; no arguments, or only images and workbooks, open the window, in
  // the language --lang chooses.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QStringList window_arguments = arguments;
  const LanguageOption language = TakeLanguageOption(window_arguments);
  const LaunchChoice launch = ChooseLaunch(window_arguments);
  ConfigureProcess(launch.window ? ProcessDisplay::kScreen : ProcessDisplay::kHeadless);
  if (!launch.window) return RunCommandLine(argc, argv);
  if (!language.problem.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(language.problem));
    return kExitUsage;
  }
  QApplication app(argc, argv);
  const QStringList system_languages = QLocale::system().uiLanguages();
  InstallTranslations(app, ChooseUiLanguage(system_languages, language.language), system_languages);
  MainWindow window;
  window.show();
  window.OfferKeptList();
  window.OpenFiles(launch.files);
  return app.exec();
}
