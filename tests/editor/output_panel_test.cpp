// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The output panel in the window: the layer list and the buttons that fill, clear, export and
// import it.
#include "editor/output_panel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "document/layer_table.h"
#include "offscreen_screen.h"
#include "window_harness.h"

class OutputPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void ShowsTheLayerListAsAReport() {
    Harness h;
    auto* list = h.Find<QTableView>(QStringLiteral("列表"));
    QCOMPARE(h.Table()->rowCount(), 0);
    QCOMPARE(list->model()->columnCount(), 34);  // the 13, the layout, then the effect columns
    const QList<int> widths = {40, 50, 75, 75, 50, 60, 55, 55, 100, 100, 40, 50,
                               70, 55, 45, 50, 50, 50, 75, 70, 60,  95,  70, 70,
                               85, 90, 85, 80, 80, 50, 55, 75, 75,  75};
    // A column shown once some row uses it has its width.
    for (int column = 0; column < widths.size(); ++column) {
      list->setColumnHidden(column, false);
      QCOMPARE(list->horizontalHeader()->sectionSize(column), widths[column]);
    }
    QCOMPARE(list->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("P-Rotate"));
    QCOMPARE(list->model()->headerData(18, Qt::Horizontal).toString(), QStringLiteral("Design"));
    QVERIFY(!list->horizontalHeader()->sectionsClickable());
    QVERIFY(!list->verticalHeader()->isVisible());
    QVERIFY(list->showGrid());
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  }

  // Of the layout and effect columns, the list shows those some row fills, and no others.
  void ShowsOnlyTheColumnsInUse() {
    Harness h;
    auto* list = h.Find<QTableView>(QStringLiteral("列表"));
    const auto shown = [list] {
      QList<int> columns;
      for (int column = 0; column < list->model()->columnCount(); ++column) {
        if (!list->isColumnHidden(column)) columns.append(column);
      }
      return columns;
    };
    const QList<int> defined = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QCOMPARE(shown(), defined);
    h.Click(QStringLiteral("文字添加至列表"));
    QCOMPARE(shown(), defined);
    // Anchored in percent on a design size: anchor, unit, offsets and design; a turn effect.
    h.Find<QComboBox>(QStringLiteral("文字锚点"))->setCurrentIndex(5);
    h.Find<QComboBox>(QStringLiteral("文字单位"))->setCurrentIndex(1);
    LayerRow turned = h.Table()->Rows().first();
    turned.Cell(kTurnColumn) = QStringLiteral("1");
    h.Table()->SetRow(0, turned);
    QCOMPARE(shown(), defined + QList<int>{kTurnColumn});
    h.Click(QStringLiteral("文字添加至列表"));
    QVERIFY(shown().contains(kAnchorColumn));
    QVERIFY(shown().contains(kUnitColumn));
    QVERIFY(!shown().contains(kTemplateColumn));
    h.Click(QStringLiteral("清空列表按钮"));
    QCOMPARE(shown(), defined);
  }

  void ButtonsAddAndClearRows() {
    Harness h;
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("-5"));
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("你好"));
    h.Find<QComboBox>(QStringLiteral("字体类型"))->setCurrentIndex(5);
    h.Click(QStringLiteral("文字添加至列表"));
    h.Edit(QStringLiteral("导入路径"))->setText(QStringLiteral("C:\\pics\\logo.png"));
    h.Click(QStringLiteral("图片添加至列表"));

    const LayerTable* table = h.Table();
    QCOMPARE(table->RowCount(), 2);
    const QStringList text_row = {"1", "Txt",      "-5",   "1",   "10",   "0",   "5",
                                  "0", "微软雅黑", "你好", "255", "Null", "Null"};
    const QStringList picture_row = {"2",    "Pic",  "0",    "0",        "Null",
                                     "Null", "Null", "Null", "logo.png", "C:\\pics\\logo.png",
                                     "Null", "100",  "0"};
    for (int column = 0; column < 13; ++column) {
      QCOMPARE(table->CellText(0, column), text_row[column]);
      QCOMPARE(table->CellText(1, column), picture_row[column]);
    }

    h.Click(QStringLiteral("清空列表按钮"));
    QCOMPARE(table->RowCount(), 0);
    h.Click(QStringLiteral("图片添加至列表"));
    QCOMPARE(table->CellText(0, 0), QStringLiteral("1"));
    QVERIFY(h.messages.messages.isEmpty());
  }

  void ExchangeButtonsMoveTheListOutAndBackIn() {
    Harness h;
    QStringList busy_buttons;  // exchange buttons found enabled while a message was shown
    h.messages.on_message = [&] {
      for (const char* name :
           {"清空列表按钮", "导入方案按钮", "导出方案", "导出为E", "导出为json", "导入json"}) {
        if (h.Find(QString::fromUtf8(name))->isEnabled()) busy_buttons.append(name);
      }
    };
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("往返"));
    h.Click(QStringLiteral("文字添加至列表"));
    const LayerRow row = h.Table()->Rows().front();

    // Copies say so on the status line; the import's report is a message.
    const auto* status = h.Find<QLabel>(QStringLiteral("状态行"));
    h.Click(QStringLiteral("导出为E"));
    QCOMPARE(status->text(), QStringLiteral("已将指令置于剪贴板"));
    QVERIFY(h.clipboard.GetClipboardText().startsWith(QStringLiteral("TxtToPic")));

    h.Click(QStringLiteral("导出为json"));
    QCOMPARE(status->text(), QStringLiteral("json已复制进剪辑板"));
    h.Click(QStringLiteral("清空列表按钮"));
    h.Click(QStringLiteral("导入json"));
    QCOMPARE(h.messages.messages.last().text, QStringLiteral("导入成功"));
    QCOMPARE(h.Table()->Rows(), QVector<LayerRow>{row});

    const QString scheme = h.Path(QStringLiteral("方案.zorv"));
    h.chooser.answers = {scheme};
    h.Click(QStringLiteral("导出方案"));
    QCOMPARE(h.messages.messages.last().text, QStringLiteral("导出成功→") + scheme);
    h.Click(QStringLiteral("清空列表按钮"));
    h.chooser.answers = {scheme};
    h.Click(QStringLiteral("导入方案按钮"));
    QCOMPARE(h.Table()->RowCount(), 1);
    QCOMPARE(h.Table()->CellText(0, kTextColumn), QStringLiteral("往返"));

    h.Click(QStringLiteral("清空列表按钮"));
    Drop(h.Find<QTableView>(QStringLiteral("列表"))->viewport(), {scheme});
    QCOMPARE(h.messages.messages.last().text,
             QStringLiteral("从文件") + scheme + QStringLiteral("导入了1行数据"));
    QCOMPARE(h.Table()->RowCount(), 1);

    QCOMPARE(h.messages.messages.size(), 4);
    QVERIFY2(busy_buttons.isEmpty(), qPrintable(busy_buttons.join(u' ')));
    QVERIFY(h.Find(QStringLiteral("导入json"))->isEnabled());
  }

  // The layout columns after the 13 are reached by scrolling sideways; new rows still show whole.
  void ListShowsNewRowsAboveItsScrollBar() {
    Harness h;
    auto* list = h.Find<QTableView>(QStringLiteral("列表"));
    QTRY_VERIFY(list->horizontalScrollBar()->isVisible());
    for (int i = 0; i < 20; ++i) h.Click(QStringLiteral("文字添加至列表"));
    const QModelIndex last = h.Table()->index(19, 0);
    QTRY_VERIFY(list->viewport()->rect().contains(list->visualRect(last)));
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
  }
};

int main(int argc, char* argv[]) {
  // The screen of the display the window was described for: every size the window asks for up
  // to 1481 × 1200 fits.
  return RunOnOffscreenScreen<OutputPanelTest>(argc, argv, QSize(1600, 1200));
}
#include "output_panel_test.moc"
