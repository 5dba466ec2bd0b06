// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/launch_choice.h"

#include <QFileInfo>
#include <algorithm>

namespace {

bool IsOpenableName(const QString& argument) {
  static const QStringList kSuffixes = {
      QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
      QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"),
      QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("webp"),
      QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("zorv")};
  if (argument.startsWith(QLatin1Char('-'))) return false;
  return kSuffixes.contains(QFileInfo(argument).suffix().toLower());
}

}  // namespace

LaunchChoice ChooseLaunch(const QStringList& arguments) {
  // True for an empty list, so no arguments open the window. One other word makes the whole line a
  // command: photo.png render opens no file.
  if (!std::all_of(arguments.begin(), arguments.end(), IsOpenableName)) return {false, {}};
  LaunchChoice choice;
  // Made absolute now, against the directory the program was started in.
  for (const QString& argument : arguments) choice.files << QFileInfo(argument).absoluteFilePath();
  return choice;
}
