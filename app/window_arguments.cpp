// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/window_arguments.h"

// Ends at the first --lang in either form; a second one stays in the arguments. The option is
// taken out even when its language is refused: "--lang fr x" leaves "x" and a problem.
LanguageOption TakeLanguageOption(QStringList& arguments) {
  LanguageOption option;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString argument = arguments[i];
    if (argument == QLatin1String("--lang")) {
      if (i + 1 >= arguments.size()) {
        option.problem = QStringLiteral("--lang needs a language: zh or en.");
        arguments.removeAt(i);
        return option;
      }
      option.language = arguments[i + 1];
      arguments.remove(i, 2);
    } else if (argument.startsWith(QLatin1String("--lang="))) {
      // "--lang=" is seven characters long; with nothing after it the language is empty and counts
      // as unknown.
      option.language = argument.mid(7);
      arguments.removeAt(i);
    } else {
      continue;
    }
    if (option.language != QLatin1String("zh") && option.language != QLatin1String("en")) {
      option.problem = QStringLiteral("Unknown language '%1': use zh or en.").arg(option.language);
      // A problem never comes with a language.
      option.language.clear();
    }
    return option;
  }
  return option;
}
