// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/preset_command.h"

#include <QCommandLineParser>
#include <algorithm>

#include "batch/preset.h"

namespace {

// Names are padded to this many characters at most, so that one long name does not push every
// summary off the screen.
constexpr qsizetype kNameColumn = 24;

}  // namespace

// Answers --help and --names first and returns, then prints the padded table. Usage errors and the
// notice of an empty folder go to the error stream, which keeps them out of a piped list.
int RunPresetsCommand(const QStringList& arguments, CommandStreams& streams) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Lists the presets in %1: each name with its layers and the output options "
                     "it fixes, or why it cannot be loaded. 'imarok render --preset NAME' uses "
                     "one; the window saves them.")
          .arg(PresetFolder()));
  const QCommandLineOption help_option = parser.addHelpOption();
  const QCommandLineOption names_option(
      QStringLiteral("names"), QStringLiteral("Print only the names of the presets that load."));
  parser.addOption(names_option);
  parser.addPositionalArgument(QStringLiteral("presets"), QStringLiteral("The command."),
                               QStringLiteral("presets"));
  // The command's own name counts as a positional argument, so one is expected: "imarok presets"
  // gives 1 and passes, "imarok presets x" gives 2 and is refused.
  if (!parser.parse(arguments) || parser.positionalArguments().size() > 1) {
    // The error text is empty when parsing itself worked and the argument count was the trouble.
    const QString why = parser.errorText().isEmpty() ? QStringLiteral("presets takes no argument.")
                                                     : parser.errorText();
    streams.err << why << "\n\n" << parser.helpText();
    return kExitUsage;
  }
  if (parser.isSet(help_option)) {
    streams.out << parser.helpText();
    return kExitDone;
  }
  const QVector<PresetEntry> presets = ListPresets();
  if (parser.isSet(names_option)) {
    for (const PresetEntry& preset : presets) {
      if (preset.problem.isEmpty()) streams.out << preset.name << '\n';
    }
    return kExitDone;
  }
  qsizetype width = 0;
  // Names of 5 and 40 characters give a width of 40, lowered to 24 below: the short name is padded
  // to 24, the long one printed whole, since leftJustified does not truncate by default.
  for (const PresetEntry& preset : presets) width = std::max(width, preset.name.size());
  width = std::min(width, kNameColumn);
  for (const PresetEntry& preset : presets) {
    streams.out << preset.name.leftJustified(width) << "  "
                << (preset.problem.isEmpty()
                        ? preset.summary
                        : QStringLiteral("cannot be loaded: ") + preset.problem)
                << '\n';
  }
  if (presets.isEmpty()) streams.err << "No presets in " << PresetFolder() << '\n';
  return kExitDone;
}
