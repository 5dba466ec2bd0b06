// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QApplication>
#include <QLocale>
#include <csignal>
#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/command_line.h"
#include "app/launch_choice.h"
#include "app/window_arguments.h"
#include "editor/main_window.h"
#include "editor/ui_language.h"
#include "engine/image_codec.h"

namespace {

// glibc maps every block above 128 KB afresh (a picture, a patch, a file's bytes) and hands the
// pages back when it is freed, and a fresh page costs a fault that zeroes it: image work
// allocates and frees such blocks all the time. Blocks under 16 MB come from the heap instead,
// which keeps up to 32 MB of freed memory for the next ones. Photo-sized canvases are mapped
// apart (large_memory).
void KeepImageBlocksOnTheHeap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  KeepImageBlocksOnTheHeap();
  SetImageAllocationLimit();
  // A write beyond the file size limit (ulimit -f) then fails as on a full disk: the writer names
  // the reason and removes its temporary file, instead of the signal ending the program with the
  // file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  // A command runs headless; no arguments, or only images and workbooks, open the window, in
  // the language --lang chooses.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QStringList window_arguments = arguments;
  const LanguageOption language = TakeLanguageOption(window_arguments);
  const LaunchChoice launch = ChooseLaunch(window_arguments);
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
  window.OpenFiles(launch.files);
  return app.exec();
}
