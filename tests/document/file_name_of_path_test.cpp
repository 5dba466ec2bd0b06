// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/file_name_of_path.h"

#include <QTest>

// Runs FileNameOfPath over a table of paths and compares each result with the name expected for
// it. The data slot fills the path and name columns, then Qt Test calls the slot of the same name
// once per row, which fetches both values. Together the rows describe a cut after the last
// backslash, slash or colon, except that a slash or colon at the very end of the text stays in the
// name.
class FileNameOfPathTest : public QObject {
  Q_OBJECT

 private slots:
  void TakesTheFileNamePart_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("windows path") << QStringLiteral("C:\\pics\\logo.png")
                                  << QStringLiteral("logo.png");
    QTest::newRow("bare name") << QStringLiteral("logo.png") << QStringLiteral("logo.png");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("ends in a backslash") << QStringLiteral("C:\\pics\\") << QString();
    QTest::newRow("ends in two backslashes") << QStringLiteral("C:\\pics\\\\") << QString();
    QTest::newRow("hint text") << QStringLiteral("点击右侧按钮选择或拖放至此编辑框")
                               << QStringLiteral("点击右侧按钮选择或拖放至此编辑框");
    QTest::newRow("unix path") << QStringLiteral("/home/me/图片/水印.png")
                               << QStringLiteral("水印.png");
    QTest::newRow("mixed separators") << QStringLiteral("a/b\\c") << QStringLiteral("c");
    QTest::newRow("mixed, slash last") << QStringLiteral("a\\b/c.jpg") << QStringLiteral("c.jpg");
    // A closing slash does not end the name as a closing backslash does. The cut falls after the
    // backslash, so "b/" is left and not an empty text.
    QTest::newRow("ends in a slash") << QStringLiteral("a\\b/") << QStringLiteral("b/");
    QTest::newRow("doubled separators") << QStringLiteral("a\\\\b") << QStringLiteral("b");
    QTest::newRow("slash alone") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("backslash alone") << QStringLiteral("\\") << QString();
    QTest::newRow("colon alone") << QStringLiteral(":") << QStringLiteral(":");
    QTest::newRow("drive only") << QStringLiteral("C:") << QStringLiteral("C:");
    QTest::newRow("drive and name") << QStringLiteral("C:logo.png") << QStringLiteral("logo.png");
    QTest::newRow("drive root") << QStringLiteral("C:\\") << QString();
    // The colon cuts even after a backslash: "b:c.png" is shortened once more to "c.png".
    QTest::newRow("colon inside a name")
        << QStringLiteral("C:\\a\\b:c.png") << QStringLiteral("c.png");
    QTest::newRow("unc share") << QStringLiteral("\\\\server\\share\\x.png")
                               << QStringLiteral("x.png");
    QTest::newRow("no extension") << QStringLiteral("C:\\pics\\README") << QStringLiteral("README");
  }
  void TakesTheFileNamePart() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(FileNameOfPath(path), name);
  }
};

QTEST_MAIN(FileNameOfPathTest)
#include "file_name_of_path_test.moc"
