#include <QApplication>
#include <csignal>

#include "app/command_line.h"
#include "app/launch_choice.h"
#include "editor/main_window.h"

int main(int argc, char* argv[]) {
  // A write beyond the file size limit (ulimit -f) then fails as on a full disk: the writer names
  // the reason and removes its temporary file, instead of the signal ending the program with the
  // file left behind.
  std::signal(SIGXFSZ, SIG_IGN);
  // A command runs headless; no arguments, or only images and workbooks, open the window.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const LaunchChoice launch = ChooseLaunch(arguments);
  if (!launch.window) return RunCommandLine(argc, argv);
  QApplication app(argc, argv);
  MainWindow window;
  window.show();
  window.OpenFiles(launch.files);
  return app.exec();
}
