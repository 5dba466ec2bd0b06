// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/unsaved_list.h"

#include <QComboBox>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QUndoStack>

#include "editor/layer_list_editor.h"
#include "editor/settings_store.h"
#include "exchange/layer_json.h"
#include "window_harness.h"

namespace {

/// A window that keeps its unsaved list in its folder, with one text row "a" added.
struct UnsavedHarness : Harness {
  UnsavedHarness() {
    window.KeepUnsavedListIn(Kept());
    Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("a"));
    Click(QStringLiteral("文字添加至列表"));
  }
  QString Kept() const { return Path("autosave.json"); }
  /// The rows' texts in the kept file; empty without one.
  QStringList KeptTexts() const {
    QFile file(Kept());
    if (!file.open(QIODevice::ReadOnly)) return {};
    const Result<QVector<LayerRow>> rows = ParseLayerJson(QString::fromUtf8(file.readAll()));
    if (!rows) return {};
    QStringList texts;
    for (const LayerRow& row : *rows) texts.append(row.cells[kTextColumn]);
    return texts;
  }
  void Add(const char* text) {
    Edit(QStringLiteral("文本内容"))->setText(QString::fromUtf8(text));
    Click(QStringLiteral("文字添加至列表"));
  }
};

}  // namespace

class UnsavedListTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The file lies in the generic data folder (the test one here), in imarok's own folder.
  void KeptInTheDataFolder() {
    QCOMPARE(UnsavedList::DefaultPath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/imarok/autosave.json"));
  }

  // Every change of an unsaved list is kept at once; a list as saved keeps no file.
  void EveryChangeIsKept() {
    UnsavedHarness h;
    QCOMPARE(h.KeptTexts(), QStringList{"a"});
    h.Add("b");
    QCOMPARE(h.KeptTexts(), (QStringList{"a", "b"}));
    h.window.findChild<LayerListEditor*>()->Stack()->undo();
    QCOMPARE(h.KeptTexts(), QStringList{"a"});
    h.chooser.answer = h.Path("list.zorv");
    h.Click(QStringLiteral("导出方案"));
    QVERIFY(QFile::exists(h.Path("list.zorv")));
    QVERIFY(!QFile::exists(h.Kept()));
    // Back to the list as it was saved: nothing to keep either.
    h.Add("c");
    QVERIFY(QFile::exists(h.Kept()));
    h.window.findChild<LayerListEditor*>()->Stack()->undo();
    QVERIFY(!QFile::exists(h.Kept()));
  }

  // Closing a changed list asks: save as a workbook, discard, or cancel. Only a save that
  // wrote the file and a discard close the window; both leave no kept file.
  void CloseAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("file_chosen");  // in the save dialog
    QTest::addColumn<bool>("closed");
    QTest::newRow("save") << 0 << true << true;
    QTest::newRow("save, dialog cancelled") << 0 << false << false;
    QTest::newRow("discard") << 1 << false << true;
    QTest::newRow("cancel") << 2 << false << false;
  }
  void CloseAsksFirst() {
    QFETCH(int, answer);
    QFETCH(bool, file_chosen);
    QFETCH(bool, closed);
    UnsavedHarness h;
    h.messages.choice = answer;
    if (file_chosen) h.chooser.answer = h.Path("list.zorv");
    QCOMPARE(h.window.close(), closed);
    QCOMPARE(h.messages.questions.size(), 1);
    QCOMPARE(h.messages.choice_answers.first(), (QStringList{"保存为方案…", "不保存", "取消"}));
    QCOMPARE(QFile::exists(h.Path("list.zorv")), file_chosen);
    QCOMPARE(QFile::exists(h.Kept()), !closed);
  }

  // A list saved, exported or opened as it is closes without a question.
  void SavedListClosesAtOnce_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("exported as JSON") << "导出为json";
    QTest::newRow("exported as a command script") << "导出为E";
    QTest::newRow("saved as a workbook") << "导出方案";
  }
  void SavedListClosesAtOnce() {
    QFETCH(QString, button);
    UnsavedHarness h;
    h.chooser.answer = h.Path("list.zorv");
    h.Click(button);
    QVERIFY(h.window.close());
    QVERIFY(h.messages.questions.isEmpty());
  }

  // A list kept by a session that did not close is offered back: yes restores it as an undo
  // step and keeps it unsaved; no removes the file.
  void KeptListIsOfferedBack_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("restored") << true;
    QTest::newRow("refused") << false;
  }
  void KeptListIsOfferedBack() {
    QFETCH(bool, yes);
    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("autosave.json"));
    {
      UnsavedHarness crashed;
      crashed.Add("b");
      QVERIFY(QFile::copy(crashed.Kept(), kept));
    }
    Harness h;
    h.window.KeepUnsavedListIn(kept);
    h.messages.answer = yes;
    h.window.OfferKeptList();
    QCOMPARE(h.messages.questions.size(), 1);
    QVERIFY(h.messages.questions.first().text.contains(QStringLiteral("2")));
    QCOMPARE(h.Table()->RowCount(), yes ? 2 : 0);
    QCOMPARE(QFile::exists(kept), yes);
    if (!yes) return;
    h.window.findChild<LayerListEditor*>()->Stack()->undo();
    QCOMPARE(h.Table()->RowCount(), 0);
  }

  // The files opened and saved last, newest first and each once, eight at most, stay between
  // runs; choosing one opens it.
  void RecentListsOpenAgain() {
    MemorySettingsStore settings;
    QTemporaryDir folder;
    {
      FakeFileChooser chooser;
      RecordingMessageSink messages;
      FakeClipboard clipboard;
      MainWindow window(chooser, messages, clipboard, nullptr, &settings);
      window.findChild<QLineEdit*>(QStringLiteral("文本内容"))->setText(QStringLiteral("a"));
      window.findChild<QAbstractButton*>(QStringLiteral("文字添加至列表"))->click();
      for (int k = 0; k < 10; ++k) {
        chooser.answer = folder.filePath(QStringLiteral("list%1.zorv").arg(k));
        window.findChild<QAbstractButton*>(QStringLiteral("导出方案"))->click();
      }
      chooser.answer = folder.filePath(QStringLiteral("list5.zorv"));
      window.findChild<QAbstractButton*>(QStringLiteral("导入方案按钮"))->click();
    }
    Harness h;
    MainWindow window(h.chooser, h.messages, h.clipboard, nullptr, &settings);
    auto* recent = window.findChild<QComboBox*>(QStringLiteral("最近列表"));
    QStringList names;
    for (int k = 1; k < recent->count(); ++k) names.append(recent->itemText(k));
    QCOMPARE(names, (QStringList{"list5.zorv", "list9.zorv", "list8.zorv", "list7.zorv",
                                 "list6.zorv", "list4.zorv", "list3.zorv", "list2.zorv"}));
    QCOMPARE(window.findChild<QTableView*>(QStringLiteral("列表"))->model()->rowCount(), 0);
    recent->activated(2);
    QCOMPARE(window.findChild<QTableView*>(QStringLiteral("列表"))->model()->rowCount(), 1);
    QCOMPARE(recent->currentIndex(), 0);
  }
};

QTEST_MAIN(UnsavedListTest)
#include "unsaved_list_test.moc"
