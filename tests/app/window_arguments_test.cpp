// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/window_arguments.h"

#include <QTest>

// Checks row by row how TakeLanguageOption splits the arguments into a language, a possible
// problem and the rest that is left for others.
class WindowArgumentsTest : public QObject {
  Q_OBJECT

 private slots:
  void TakesTheLanguageOption_data() {
    QTest::addColumn<QStringList>("arguments");  // after the program name
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("usage_error");
    QTest::addColumn<QStringList>("rest");
    QTest::newRow("none") << QStringList{} << "" << false << QStringList{};
    QTest::newRow("--lang en") << QStringList{"--lang", "en"} << "en" << false << QStringList{};
    QTest::newRow("--lang=zh with an image")
        << QStringList{"--lang=zh", "a.png"} << "zh" << false << QStringList{"a.png"};
    QTest::newRow("--lang en with a photo")
        << QStringList{"--lang", "en", "photo.jpg"} << "en" << false << QStringList{"photo.jpg"};
    // A refused language is taken out of the list together with its option, and the reported
    // language stays empty.
    QTest::newRow("unknown language") << QStringList{"--lang", "fr"} << "" << true << QStringList{};
    QTest::newRow("--lang without a language")
        << QStringList{"--lang"} << "" << true << QStringList{};
    // Without the option the list must come back unchanged.
    QTest::newRow("a command keeps its own arguments")
        << QStringList{"render", "x.json"} << "" << false << QStringList{"render", "x.json"};
  }
  void TakesTheLanguageOption() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(bool, usage_error);
    QFETCH(QStringList, rest);
    // The call edits the list it is given, so the comparison with the rest has to come after it.
    const LanguageOption option = TakeLanguageOption(arguments);
    QCOMPARE(option.language, language);
    // An empty problem means no usage error; the wording of the message is not compared.
    QCOMPARE(!option.problem.isEmpty(), usage_error);
    QCOMPARE(arguments, rest);
  }
};

QTEST_GUILESS_MAIN(WindowArgumentsTest)
#include "window_arguments_test.moc"
