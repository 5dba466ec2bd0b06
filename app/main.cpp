#include <QApplication>

#include "app/command_line.h"
#include "editor/main_window.h"

int main(int argc, char* argv[]) {
  // With arguments: a command, headless. Without: the window.
  if (argc > 1) return RunCommandLine(argc, argv);
  QApplication app(argc, argv);
  MainWindow window;
  window.show();
  return app.exec();
}
