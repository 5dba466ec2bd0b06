// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/ui_language.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <algorithm>

#include "editor/main_window.h"
#include "editor/ui_text.h"
#include "window_harness.h"

namespace {

bool HasHan(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// Every text a widget shows: its caption, items, actions and tooltip.
QStringList ShownTexts(const QWidget* widget) {
  QStringList texts = {widget->toolTip()};
  if (const auto* group = qobject_cast<const QGroupBox*>(widget)) texts << group->title();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
    for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  }
  for (const QAction* action : widget->actions()) texts << action->text();
  texts.removeAll(QString());
  return texts;
}

}  // namespace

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

  // The Chinese window shows no English word, beyond the names of formats and the script's.
  void ChineseCaptionsHaveNoEnglishWords() {
    Harness h;
    const QStringList names = {"PNG", "JPG", "JSON", "Mode", "WebP", "TIFF", "BMP", "GIF", "px"};
    const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (const QWidget* widget : h.window.findChildren<QWidget*>()) {
      if (!widget->isVisibleTo(&h.window) && !qobject_cast<const QAbstractButton*>(widget)) {
        continue;
      }
      for (QString text : ShownTexts(widget)) {
        // Colours, quoted names (of fonts, files) and template tokens are not words.
        text.remove(QRegularExpression(QStringLiteral("#[0-9A-Fa-f]{6}|“[^”]*”|\\{[^}]*\\}")));
        for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
          QVERIFY2(names.contains(match.captured()), qPrintable(text));
        }
      }
    }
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

  // With the English translation installed (by the test above), every message, question and
  // dialog filter the window shows along the ways a user goes is English, errors included.
  void EveryMessageIsEnglish() {
    Harness h;
    h.Click(QStringLiteral("另存为按钮"));      // no main image yet
    h.Click(QStringLiteral("图片添加至列表"));  // no picture chosen
    h.clipboard.PutClipboardText(QStringLiteral("not JSON"));
    h.Click(QStringLiteral("导入json"));
    h.Click(QStringLiteral("导出为json"));
    h.Click(QStringLiteral("导出为E"));
    // A list whose picture is missing: the line under the canvas names it and a save asks.
    h.clipboard.PutClipboardText(QStringLiteral(
        "{\"PicCfg\":{\"TotalLayer\":\"1\",\"Layer1\":{\"PicType\":\"Pic\",\"PicX\":\"0\","
        "\"PicY\":\"0\",\"PicSize\":\"Null\",\"PicColor\":\"Null\",\"PicT_Type\":\"Null\","
        "\"PicT_Mode\":\"Null\",\"PicT_TF\":\"gone.png\",\"PicT_Text\":\"/nowhere/gone.png\","
        "\"PicT_Tp\":\"Null\",\"PicP_Zoom\":\"100\",\"PicP_Rotate\":\"0\"}}}"));
    h.Click(QStringLiteral("导入json"));
    QCOMPARE(h.Table()->rowCount(), 1);
    const QString main = WriteImage(h.Path(QStringLiteral("main.png")), QSize(80, 60));
    h.Edit(QStringLiteral("导入主路径"))->setText(main);
    h.Edit(QStringLiteral("导入路径"))
        ->setText(WriteImage(h.Path(QStringLiteral("r.png")), QSize(10, 10), Qt::red));
    h.Click(QStringLiteral("图片预览"));
    QTRY_VERIFY(h.PreviewsIdle());
    const auto* warning = h.Find<QLabel>(QStringLiteral("预览警告"));
    QVERIFY(warning->isVisible());
    QVERIFY2(!HasHan(warning->text()), qPrintable(warning->text()));
    h.messages.answer = true;
    h.messages.choice = 0;
    h.chooser.answers = {h.Path(QStringLiteral("out.heif")), main,
                         h.Path(QStringLiteral("no-such-folder/out.png"))};
    h.Click(QStringLiteral("另存为按钮"));  // a format not written
    h.Click(QStringLiteral("另存为按钮"));  // over the main image
    h.FinishSave();
    h.Click(QStringLiteral("另存为按钮"));  // a folder that does not exist
    h.FinishSave();
    // Workbooks: exported, imported, refused.
    const QString workbook = h.Path(QStringLiteral("list.zorv"));
    h.chooser.answers = {workbook, workbook, main};
    h.Click(QStringLiteral("导出方案"));
    h.Click(QStringLiteral("导入方案按钮"));
    h.Click(QStringLiteral("导入方案按钮"));
    // Presets: a name refused, nothing chosen to delete.
    h.messages.text_answer = QStringLiteral(".hidden");
    h.Click(QStringLiteral("presetSave"));
    h.Click(QStringLiteral("presetDelete"));

    QVERIFY(h.messages.messages.size() >= 10);
    QVERIFY(h.messages.questions.size() >= 4);
    for (const RecordedMessage& message : h.messages.messages + h.messages.questions) {
      QVERIFY2(!HasHan(message.text) && !HasHan(message.title),
               qPrintable(message.text + " / " + message.title));
    }
    for (const QStringList& answers : h.messages.choice_answers) {
      QVERIFY2(!HasHan(answers.join(' ')), qPrintable(answers.join(' ')));
    }
    for (const FileDialogRequest& request : h.chooser.requests) {
      QVERIFY2(!HasHan(request.filter) && !HasHan(request.title), qPrintable(request.filter));
    }
  }
};

QTEST_MAIN(UiLanguageTest)
#include "ui_language_test.moc"
