// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/command_line.h"

#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>

#include "app/interrupt_watch.h"
#include "app/layer_commands.h"
#include "app/preset_command.h"
#include "app/render_command.h"
#include "app/version.h"
#include "app/watch_command.h"

namespace {

// One arg() call fills every %1, so the program name appears in all the usage lines; a %2 added to
// the text would need an argument of its own.
QString GeneralHelp(const QString& program) {
  return QStringLiteral(
             "Usage: %1 COMMAND [options]\n"
             "       %1 [IMAGE] [WORKBOOK.zorv]...\n"
             "Without arguments, or with only images (.png, .jpg, .jpeg, .heic, .heif, .avif,\n"
             ".tif, .tiff, .webp, .gif, .bmp, any case) and scheme workbooks (.zorv), opens the\n"
             "window: an image becomes the main image, a workbook's layer list is imported.\n"
             "'--lang zh' or '--lang en' chooses its language.\n"
             "\n"
             "Commands:\n"
             "  render   Stamp a layer list onto image files or folders of them.\n"
             "  script   Print the command script of a layer list.\n"
             "  json     Print the layer JSON of a layer list.\n"
             "  convert  Convert a layer list between .json and .zorv.\n"
             "  watch    Stamp each photo that appears in folders, once.\n"
             "  presets  List the presets that render --preset takes.\n"
             "\n"
             "'%1 COMMAND --help' describes each command; '%1 --version' prints the version.\n")
      .arg(program);
}

}  // namespace

// Matches the word after the program name exactly, so case counts and an option placed before the
// command is reported as an unknown command. The whole list is passed on, program and command name
// included, because the layer commands' parser expects both at the front.
int RunCommand(const QStringList& arguments, CommandStreams& streams, InterruptWatch* interrupts) {
  // value() tolerates a short list: with no command the second string is empty, which falls
  // through to the usage error at the end.
  const QString program = arguments.value(0, QStringLiteral("imarok"));
  const QString command = arguments.value(1);
  if (command == QLatin1String("render")) return RunRenderCommand(arguments, streams, interrupts);
  if (command == QLatin1String("script")) return RunScriptCommand(arguments, streams);
  if (command == QLatin1String("json")) return RunJsonCommand(arguments, streams);
  if (command == QLatin1String("convert")) return RunConvertCommand(arguments, streams);
  if (command == QLatin1String("watch")) return RunWatchCommand(arguments, streams, interrupts);
  if (command == QLatin1String("presets")) return RunPresetsCommand(arguments, streams);
  if (command == QLatin1String("--version")) {
    streams.out << "imarok " << kImarokVersion << '\n';
    return kExitDone;
  }
  if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
      command == QLatin1String("help")) {
    streams.out << GeneralHelp(program);
    return kExitDone;
  }
  // Help shown because of an error goes to stderr with status 2, while help that was asked for
  // goes to stdout with status 0, so a caller reading stdout gets no help text in place of a
  // result.
  streams.err << (command.isEmpty() ? QStringLiteral("No command given.")
                                    : QStringLiteral("Unknown command: %1").arg(command))
              << "\n\n"
              << GeneralHelp(program);
  return kExitUsage;
}

int RunCommandLine(int argc, char* argv[]) {
  // Before any thread starts, so that every thread leaves the two signals to the watch.
  InterruptWatch interrupts;
  // Created after the watch and so destroyed before it: the signal mask is restored only when the
  // application object is gone.
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("imarok"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  // The terminal test is made on stderr, since that is where the messages go; redirecting stdout
  // to a file does not change it.
  CommandStreams streams{out, err, isatty(fileno(stderr)) != 0};
  // The list comes from Qt, already decoded and without the options Qt handles itself, such as
  // -platform.
  const int status = RunCommand(QGuiApplication::arguments(), streams, &interrupts);
  // The status is settled before these flushes, so a command that must notice a failed write has
  // to flush and check by itself, as PrintOutput does.
  out.flush();
  err.flush();
  return status;
}
