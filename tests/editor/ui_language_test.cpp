// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/ui_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "editor/main_window.h"
#include "editor/ui_text.h"
#include "fakes.h"

class UiLanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void ChoosesTheWindowsLanguage_data() {
    QTest::addColumn<QStringList>("system");  // most preferred first
    QTest::addColumn<QString>("chosen");      // --lang
    QTest::addColumn<bool>("english");
    QTest::newRow("C/POSIX locale: Chinese") << QStringList{"C"} << "" << false;
    QTest::newRow("none: Chinese") << QStringList{} << "" << false;
    QTest::newRow("zh-CN") << QStringList{"zh-CN", "zh"} << "" << false;
    QTest::newRow("zh_TW") << QStringList{"zh_TW"} << "" << false;
    QTest::newRow("en-US") << QStringList{"en-US", "en"} << "" << true;
    QTest::newRow("German, then English") << QStringList{"de-DE", "en-GB"} << "" << true;
    QTest::newRow("German only: Chinese") << QStringList{"de-DE", "de"} << "" << false;
    QTest::newRow("English before Chinese") << QStringList{"en-GB", "zh-CN"} << "" << true;
    QTest::newRow("Chinese before English") << QStringList{"zh-CN", "en-US"} << "" << false;
    QTest::newRow("--lang en over Chinese") << QStringList{"zh-CN"} << "en" << true;
    QTest::newRow("--lang zh over English") << QStringList{"en-US"} << "zh" << false;
  }
  void ChoosesTheWindowsLanguage() {
    QFETCH(QStringList, system);
    QFETCH(QString, chosen);
    QFETCH(bool, english);
    QCOMPARE(ChooseUiLanguage(system, chosen) == UiLanguage::kEnglish, english);
  }

  // Qt's dialogs and message box buttons speak the window's Chinese.
  void ChineseLoadsQtsOwnTranslation() {
    QVERIFY(InstallTranslations(*qApp, UiLanguage::kChinese, {"C"}));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
    QCOMPARE(UiText("添加文字"), QStringLiteral("添加文字"));
  }

  // Every caption in English; names and places as in Chinese; no hint loads as a path.
  void EnglishTranslatesTheWindow() {
    FakeFileChooser chooser;
    RecordingMessageSink messages;
    FakeClipboard clipboard;
    MainWindow chinese(chooser, messages, clipboard);
    QVERIFY(InstallTranslations(*qApp, UiLanguage::kEnglish, {"en-US"}));
    MainWindow english(chooser, messages, clipboard);
    QCOMPARE(english.findChild<QGroupBox*>("分组框1")->title(), QStringLiteral("Add text"));
    QCOMPARE(english.findChild<QPushButton*>("另存为按钮")->text(), QStringLiteral("Save as..."));
    QCOMPARE(english.findChild<QComboBox*>("字体类型")->itemText(5), QStringLiteral("Bold italic"));
    QCOMPARE(english.findChild<QLineEdit*>("文本内容")->text(), QStringLiteral("Sample text"));
    QCOMPARE(UiText("出错了"), QStringLiteral("Error"));
    const QList<QWidget*> controls = chinese.findChildren<QWidget*>();
    for (const QWidget* control : controls) {
      if (control->objectName().isEmpty() || control->objectName().startsWith("qt_")) continue;
      const auto* twin = english.findChild<QWidget*>(control->objectName());
      QVERIFY2(twin, qPrintable(control->objectName()));
      QCOMPARE(twin->geometry(), control->geometry());
    }
    // No button or list action is left in Chinese.
    const auto chinese_text = [](const QString& text) {
      return std::any_of(text.begin(), text.end(),
                         [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
    };
    for (const QAbstractButton* button : english.findChildren<QAbstractButton*>()) {
      QVERIFY2(!chinese_text(button->text()), qPrintable(button->text()));
    }
    for (const QAction* action : english.findChild<QTableView*>("列表")->actions()) {
      QVERIFY2(!chinese_text(action->text()), qPrintable(action->text()));
    }
    // Nor a combo item or a tooltip.
    for (const QComboBox* combo : english.findChildren<QComboBox*>()) {
      for (int i = 0; i < combo->count(); ++i) {
        QVERIFY2(!chinese_text(combo->itemText(i)), qPrintable(combo->itemText(i)));
      }
    }
    for (const QWidget* control : english.findChildren<QWidget*>()) {
      QVERIFY2(!chinese_text(control->toolTip()), qPrintable(control->toolTip()));
    }
    QVERIFY(messages.messages.isEmpty());
  }
};

QTEST_MAIN(UiLanguageTest)
#include "ui_language_test.moc"
