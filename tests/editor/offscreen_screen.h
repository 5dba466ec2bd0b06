// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QApplication>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

/// Runs a Qt Test object in an application on the offscreen platform with one screen of the
/// given size in device pixels (QT_SCALE_FACTOR, when set, divides it into logical pixels), so
/// that fitting the window to the screen is tested on a known screen.
template <typename Test>
int RunOnOffscreenScreen(int argc, char* argv[], const QSize& screen) {
  QTemporaryDir folder;
  const QString config = folder.filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  file.write(QStringLiteral(R"({"screens":[{"name":"test","x":0,"y":0,"width":%1,"height":%2,)"
                            R"("logicalDpi":96,"logicalBaseDpi":96}]})")
                 .arg(screen.width())
                 .arg(screen.height())
                 .toUtf8());
  file.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
  QApplication app(argc, argv);
  Test test;
  return QTest::qExec(&test, argc, argv);
}
