// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QAction>
#include <QComboBox>
#include <QRegularExpression>
#include <QTest>
#include <QUndoStack>

#include "exchange/layer_json.h"
#include "layer_rows.h"
#include "window_harness.h"

namespace {

/// A window whose list holds texts "a".."d" (numbered 1..4), active so that shortcuts work.
struct ListHarness : Harness {
  // Adds the rows through the real edit box and button, so four undo steps already exist when a
  // test begins; the count of 4 checked for refused edits rests on this.
  ListHarness() {
    window.activateWindow();
    // QVERIFY in a constructor would leave just the constructor and let the test run on, so the
    // result is kept for the test body to check.
    active = QTest::qWaitForWindowActive(&window);
    // The order gives the numbers: "a" is appended first and gets 1, "d" gets 4. The text box is
    // left holding "d", which the tests on edit box keys build on.
    for (const char* text : {"a", "b", "c", "d"}) {
      Edit(QStringLiteral("文本内容"))->setText(QString::fromLatin1(text));
      Click(QStringLiteral("文字添加至列表"));
    }
  }
  QTableView* List() const { return Find<QTableView>(QStringLiteral("列表")); }
  /// Clicks the rows as a user does: the first plainly, the others with Ctrl.
  void Select(const QVector<int>& rows) const {
    for (qsizetype k = 0; k < rows.size(); ++k) {
      // visualRect() answers in viewport coordinates, so the click below must go to the viewport
      // and not to the view itself.
      const QRect cell = List()->visualRect(Table()->index(rows[k], 1));
      // The plain click drops whatever was selected before. Ctrl toggles a row, so a row named
      // twice in `rows` would end up unselected.
      QTest::mouseClick(List()->viewport(), Qt::LeftButton,
                        k == 0 ? Qt::NoModifier : Qt::ControlModifier, cell.center());
    }
  }
  /// Each row as its text and number: "b2 a1 c3".
  QString Rows() const {
    // Text and number are joined without a separator, so a picture row shows its path with the
    // number stuck to it, as in "logo.png5".
    QStringList rows;
    for (const LayerRow& row : Table()->Rows()) {
      rows.append(row.cells[kTextColumn] + row.cells[kNumberColumn]);
    }
    return rows.join(u' ');
  }
  // False when the window system never activated the window in time; shortcuts would then not fire
  // and a test of them would fail for the wrong reason.
  bool active = false;
};

}  // namespace

// Each test builds its own ListHarness, so it starts from "a1 b2 c3 d4" with nothing left to redo,
// whichever tests ran before it.
class ListEditingTest : public QObject {
  Q_OBJECT

 private slots:
  // An expected list equal to the starting one marks an edit that must be refused; the test body
  // then also checks that no undo step was made.
  void KeysAndButtonsEditSelectedRows_data() {
    QTest::addColumn<QVector<int>>("selected");
    QTest::addColumn<QString>("press");  // a key sequence, or a button's objectName
    QTest::addColumn<QString>("rows");
    // Rows keep the number they were appended with, wherever they go.
    QTest::newRow("Delete, two rows") << QVector<int>{1, 2} << "Del"
                                      << "a1 d4";
    // After row 0 is gone, "d" sits at row 2, not 3. Deleting by the original indexes from the
    // front would miss it.
    QTest::newRow("Delete, rows apart") << QVector<int>{0, 3} << "Del"
                                        << "b2 c3";
    QTest::newRow("Alt+Up") << QVector<int>{2} << "Alt+Up"
                            << "a1 c3 b2 d4";
    // The block moves as one: "c" passes both rows and ends up in front of them. Moving "a" before
    // "b" would just swap the two selected rows.
    QTest::newRow("Alt+Down, two rows") << QVector<int>{0, 1} << "Alt+Down"
                                        << "c3 a1 b2 d4";
    // Row 0 cannot go up, so the whole move is refused. "c" stays too, although it has room above
    // it.
    QTest::newRow("Alt+Up at the top") << QVector<int>{0, 2} << "Alt+Up"
                                       << "a1 b2 c3 d4";
    QTest::newRow("move up button") << QVector<int>{3} << "上移按钮"
                                    << "a1 b2 d4 c3";
    // The same rule at the other end: "d" is last, so "b" does not move down either.
    QTest::newRow("move down button") << QVector<int>{1, 3} << "下移按钮"
                                      << "a1 b2 c3 d4";
    QTest::newRow("delete button") << QVector<int>{0} << "删除按钮"
                                   << "b2 c3 d4";
  }
  // Each edit comes back with Ctrl+Z and goes again with Ctrl+Shift+Z.
  void KeysAndButtonsEditSelectedRows() {
    QFETCH(QVector<int>, selected);
    QFETCH(QString, press);
    QFETCH(QString, rows);
    ListHarness h;
    QVERIFY(h.active);
    // Serves twice: as the list that undo must bring back, and to tell the refused edits from the
    // others.
    const QString start = h.Rows();
    h.List()->setFocus();
    h.Select(selected);
    // `press` is tried as an object name first. "Del" or "Alt+Up" names no button, so the null
    // result sends it on as a key sequence.
    if (auto* button = h.Find<QAbstractButton>(press)) {
      // A button is enabled exactly when its edit would change the list. For a refused move it is
      // disabled, and click() on a disabled button does nothing.
      QCOMPARE(button->isEnabled(), rows != start);
      button->click();
    } else {
      QTest::keySequence(h.List(), QKeySequence(press));
    }
    QCOMPARE(h.Rows(), rows);
    if (rows == start) {
      QCOMPARE(h.window.findChild<QUndoStack*>()->count(), 4);  // the four rows added
      return;
    }
    QTest::keySequence(h.List(), QKeySequence::Undo);
    QCOMPARE(h.Rows(), start);
    // Spelled out because QKeySequence::Redo stands for different keys on different platforms.
    QTest::keySequence(h.List(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QCOMPARE(h.Rows(), rows);
  }

  // Both redo keys redo the list's last undone step with the focus in the list or on the canvas;
  // neither is an ambiguous shortcut that does nothing.
  void RedoKeysWorkWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("redo");
    // The names are UTF-8 literals, hence fromUtf8() below. Two places times two keys give four
    // rows.
    for (const char* focus : {"列表", "预览图片框"}) {
      for (const char* redo : {"Ctrl+Shift+Z", "Ctrl+Y"}) {
        QTest::addRow("%s, %s", focus, redo) << QString::fromUtf8(focus) << redo;
      }
    }
  }
  void RedoKeysWorkWhereverTheFocusIs() {
    QFETCH(QString, focus);
    QFETCH(QString, redo);
    // When two shortcuts claim the same key in one context, Qt triggers neither action and logs a
    // warning about ambiguity. Set before the window exists, this turns such a warning into a
    // failure.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("[Aa]mbiguous")));
    ListHarness h;
    QVERIFY(h.active);
    h.Select({0});
    h.Click(QStringLiteral("删除按钮"));
    // Focus is set after the button click, which may itself move it, and is waited for because the
    // focus decides which shortcuts apply.
    QWidget* target = h.Find(focus);
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QTest::keySequence(target, QKeySequence::Undo);
    QCOMPARE(h.Rows(), QStringLiteral("a1 b2 c3 d4"));
    QTest::keySequence(target, QKeySequence(redo));
    QCOMPARE(h.Rows(), QStringLiteral("b2 c3 d4"));
  }

  // In an edit box the keys undo and redo its own typing; the list stays as it is.
  void EditBoxKeepsItsUndoKeys() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("[Aa]mbiguous")));
    ListHarness h;
    QVERIFY(h.active);
    QLineEdit* text = h.Edit(QStringLiteral("文本内容"));
    text->setFocus();
    // Puts the cursor behind "d" without selecting it, so that the typed letters are appended and
    // do not replace it.
    text->end(false);
    QTest::keyClicks(text, QStringLiteral("xy"));
    // QLineEdit joins letters typed in a row into one undo step, so a single undo removes "xy".
    // setText() cleared the box's earlier history, so the undo cannot go back past "d".
    QTest::keySequence(text, QKeySequence::Undo);
    QCOMPARE(text->text(), QStringLiteral("d"));
    QTest::keySequence(text, QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    QCOMPARE(text->text(), QStringLiteral("dxy"));
    // The list had four steps to undo; had the key reached its history as well, "d4" would be
    // gone.
    QCOMPARE(h.Rows(), QStringLiteral("a1 b2 c3 d4"));
  }

  // Alt+Up at the top does nothing, not even move the current row.
  void MovedRowsStaySelected() {
    ListHarness h;
    h.List()->setFocus();
    h.Select({1, 2});
    QTest::keySequence(h.List(), QKeySequence(QStringLiteral("Alt+Up")));
    // Works on the selection the first move left behind. By now "b" is at row 0, so this one is
    // refused and the order below is that of a single move.
    QTest::keySequence(h.List(), QKeySequence(QStringLiteral("Alt+Up")));
    QCOMPARE(h.Rows(), QStringLiteral("b2 c3 a1 d4"));
    QCOMPARE(h.List()->selectionModel()->selectedRows().size(), 2);
    // Shows that the selection followed the rows to 0 and 1: had it stayed at 1 and 2, a move up
    // would still be possible.
    QVERIFY(!h.Find<QAbstractButton>(QStringLiteral("上移按钮"))->isEnabled());
  }

  // Delete in an edit box deletes a character, not rows.
  void RowKeysBelongToTheList() {
    ListHarness h;
    // A selected row gives a stray Delete key something to remove, which would show as three rows
    // instead of four.
    h.Select({0});
    QLineEdit* text = h.Edit(QStringLiteral("文本内容"));
    text->setFocus();
    text->setCursorPosition(0);
    QTest::keyClick(text, Qt::Key_Delete);
    QCOMPARE(h.Table()->RowCount(), 4);
    QCOMPARE(text->text(), QString());
  }

  void DoubleClickLoadsARowAndUpdateWritesItBack() {
    ListHarness h;
    h.Edit(QStringLiteral("导入路径"))->setText(QStringLiteral("C:\\pics\\logo.png"));
    h.Edit(QStringLiteral("水印缩放"))->setText(QStringLiteral("50"));
    h.Click(QStringLiteral("图片添加至列表"));
    // Both boxes are changed after the add, so that the values of row 4 can come back only by
    // loading it. The font type is changed for the same reason, to be reset by row 1.
    h.Edit(QStringLiteral("导入路径"))->setText(QStringLiteral("other.png"));
    h.Edit(QStringLiteral("水印缩放"))->setText(QStringLiteral("100"));
    h.Find<QComboBox>(QStringLiteral("字体类型"))->setCurrentIndex(2);

    const auto double_click = [&h](int row) {
      const QPoint at = h.List()->visualRect(h.Table()->index(row, 2)).center();
      // An item view takes a double click as one only on the index it was last pressed on;
      // otherwise it handles it as a plain press. Hence the click first.
      QTest::mouseClick(h.List()->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(h.List()->viewport(), Qt::LeftButton, {}, at);
    };
    double_click(1);
    QCOMPARE(h.Edit(QStringLiteral("文本内容"))->text(), QStringLiteral("b"));
    QCOMPARE(h.Find<QComboBox>(QStringLiteral("字体类型"))->currentIndex(), 0);
    // Loading a text row leaves the picture boxes alone.
    QCOMPARE(h.Edit(QStringLiteral("导入路径"))->text(), QStringLiteral("other.png"));
    double_click(4);
    QCOMPARE(h.Edit(QStringLiteral("导入路径"))->text(), QStringLiteral("C:\\pics\\logo.png"));
    QCOMPARE(h.Edit(QStringLiteral("水印缩放"))->text(), QStringLiteral("50"));

    // The last row loaded was 4, but the update goes to the selected row, so row 1 is selected
    // again.
    h.Select({1});
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("B"));
    h.Click(QStringLiteral("更新行按钮"));
    QCOMPARE(h.Find<QAbstractButton>(QStringLiteral("更新行按钮"))->text(),
             QStringLiteral("更新行"));
    // The update replaces the text and keeps the number: "b2" becomes "B2". One undo then restores
    // the row.
    QCOMPARE(h.Rows(), QStringLiteral("a1 B2 c3 d4 C:\\pics\\logo.png5"));
    h.Click(QStringLiteral("撤销按钮"));
    QCOMPARE(h.Rows(), QStringLiteral("a1 b2 c3 d4 C:\\pics\\logo.png5"));
  }

  // Added on a main image, a layer records its size; laid out, its choice and offset too, with
  // its pixels on that image in the cells older readers use. Update and load carry the layout.
  void LaidOutLayersKeepTheirLayoutInTheList() {
    ListHarness h;
    // The six cells in order are anchor index, unit, x, y, size and the size of the main image.
    const auto layout_cells = [&h](int row) {
      const auto& cells = h.Table()->Rows().at(row).layout;
      return QStringList(cells.begin(), cells.end());
    };
    QCOMPARE(layout_cells(0), QStringList(kLayoutColumnCount, QString()));  // no main image
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("m.png"), QSize(800, 600)));
    // A new row records the size of the main image, so the picture must be there before the row is
    // added.
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    h.Click(QStringLiteral("文字添加至列表"));
    QCOMPARE(layout_cells(4), QStringList({"", "", "", "", "", "800x600"}));

    auto* anchor = h.Find<QComboBox>(QStringLiteral("文字锚点"));
    auto* unit = h.Find<QComboBox>(QStringLiteral("文字单位"));
    anchor->setCurrentIndex(5);
    unit->setCurrentIndex(1);
    // The offsets and the size are entered after the unit, and are stored as typed, in percent.
    // "2.5" needs a box that takes a fraction.
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("3"));
    h.Edit(QStringLiteral("py"))->setText(QStringLiteral("2.5"));
    h.Edit(QStringLiteral("字体大小"))->setText(QStringLiteral("8"));
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("e"));
    h.Click(QStringLiteral("文字添加至列表"));
    QCOMPARE(layout_cells(5), QStringList({"5", "%", "3", "2.5", "8", "800x600"}));
    const LayerRow added = h.Table()->Rows().at(5);
    QCOMPARE(added.cells[kSizeColumn], QStringLiteral("48"));  // 8 % of 600
    // Bounds, not exact values: x beyond 700 of 800 and y beyond 500 of 600 put the text in the
    // lower right corner.
    QVERIFY2(added.cells[kXColumn].toInt() > 700 && added.cells[kYColumn].toInt() > 500,
             qPrintable(added.cells[kXColumn] + " " + added.cells[kYColumn]));
    h.Click(QStringLiteral("撤销按钮"));
    QCOMPARE(h.Table()->RowCount(), 5);
    h.Click(QStringLiteral("重做按钮"));
    // Redo has to bring back the whole row; it is compared with the copy taken before the undo.
    QCOMPARE(h.Table()->Rows().at(5), added);

    // Row 0 was added without a main image and has empty layout cells. The update fills all six
    // from the boxes, the image size included.
    h.Select({0});
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("4"));
    h.Click(QStringLiteral("更新行按钮"));
    QCOMPARE(layout_cells(0), QStringList({"5", "%", "4", "2.5", "8", "800x600"}));
    QCOMPARE(h.Table()->Rows().at(0).cells[kTextColumn], QStringLiteral("e"));

    const auto double_click = [&h](int row) {
      const QPoint at = h.List()->visualRect(h.Table()->index(row, 2)).center();
      QTest::mouseClick(h.List()->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(h.List()->viewport(), Qt::LeftButton, {}, at);
    };
    // Row 1 still has empty layout cells, which load as index 0 in both boxes and not as the
    // choices left over from before.
    double_click(1);
    QCOMPARE(anchor->currentIndex(), 0);
    QCOMPARE(unit->currentIndex(), 0);
    double_click(5);
    QCOMPARE(anchor->currentIndex(), 5);
    QCOMPARE(unit->currentIndex(), 1);
    // The box held "4" from the update above. "3" is the typed percentage, so loading reads the
    // layout cells and not the pixel position.
    QCOMPARE(h.Edit(QStringLiteral("px"))->text(), QStringLiteral("3"));
    QCOMPARE(h.Edit(QStringLiteral("字体大小"))->text(), QStringLiteral("8"));
  }

  // With Qt::ActionsContextMenu, Qt builds the menu from the widget's actions in their order, so
  // checking that list checks the menu.
  void ContextMenuOffersTheEdits() {
    ListHarness h;
    QStringList texts;
    for (const QAction* action : h.List()->actions()) {
      if (!action->isSeparator()) texts.append(action->text());
    }
    QCOMPARE(texts, QStringList({"载入编辑", "更新行", "上移", "下移", "删除", "撤销", "重做"}));
    QCOMPARE(h.List()->contextMenuPolicy(), Qt::ActionsContextMenu);
  }

  // Clear and every import are one step each; an import that failed leaves none.
  // A copy to the clipboard says so on the status line, with no box to click away; a failure
  // still has its box.
  void CopiesReportOnTheStatusLine_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("said");
    QTest::newRow("JSON") << "导出为json"
                          << "json已复制进剪辑板";
    QTest::newRow("command script") << "导出为E"
                                    << "已将指令置于剪贴板";
  }
  void CopiesReportOnTheStatusLine() {
    QFETCH(QString, button);
    QFETCH(QString, said);
    ListHarness h;
    h.Click(button);
    QCOMPARE(h.clipboard.PutCount(), 1);
    QVERIFY(h.messages.messages.isEmpty());
    auto* status = h.Find<QLabel>(QStringLiteral("状态行"));
    QCOMPARE(status->text(), said);
    QVERIFY(status->isVisible());
    // The same window now gets an import that must fail, so the count of message boxes goes from 0
    // to 1.
    h.clipboard.PutClipboardText(QStringLiteral("{broken"));
    h.Click(QStringLiteral("导入json"));
    QCOMPARE(h.messages.messages.size(), 1);
    QCOMPARE(h.messages.messages.last().text, QStringLiteral("json格式不正确。"));
  }

  void ClearAndImportsAreOneStepEach() {
    ListHarness h;
    const QString start = h.Rows();
    h.Click(QStringLiteral("清空列表按钮"));
    QCOMPARE(h.Table()->RowCount(), 0);
    h.Click(QStringLiteral("撤销按钮"));
    QCOMPARE(h.Rows(), start);

    const LayerRow many =
        RowOfCells({"", "Txt", "1", "1", "10", "0", "0", "0", "f", "many", "255", "Null", "Null"});
    h.clipboard.PutClipboardText(LayerJsonText(QVector<LayerRow>(500, many)));
    h.Click(QStringLiteral("导入json"));
    QCOMPARE(h.Table()->RowCount(), 500);
    // This failing import falls between the good one and its undo. If it left a step, the single
    // undo below would stop at 500 rows instead of reaching the start.
    h.clipboard.PutClipboardText(QStringLiteral("{broken"));
    h.Click(QStringLiteral("导入json"));
    QCOMPARE(h.messages.messages.last().text, QStringLiteral("json格式不正确。"));
    QCOMPARE(h.Table()->RowCount(), 500);
    h.Click(QStringLiteral("撤销按钮"));
    QCOMPARE(h.Rows(), start);
    h.Click(QStringLiteral("重做按钮"));
    QCOMPARE(h.Table()->RowCount(), 500);
    // The import is the newest step again, so nothing remains to redo. The cleared list that was
    // undone earlier was dropped when the import was recorded.
    QVERIFY(!h.Find<QAbstractButton>(QStringLiteral("重做按钮"))->isEnabled());
  }
};

// Q_OBJECT in a .cpp file needs the generated .moc included at its end, or the class does not
// link.
QTEST_MAIN(ListEditingTest)
#include "list_editing_test.moc"
