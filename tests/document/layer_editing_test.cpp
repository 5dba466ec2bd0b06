// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/layer_editing.h"

#include <QSignalSpy>
#include <QTest>

#include "document/layer_table.h"

namespace {

// Stops at kLayerColumnCount, the 13 columns that the expected lists spell out, so the layout and
// effect cells behind them take no part in these comparisons.
QStringList RowCells(const LayerTable& table, int row) {
  QStringList cells;
  for (int c = 0; c < kLayerColumnCount; ++c) cells << table.CellText(row, c);
  return cells;
}

}  // namespace

// Checks the way from the field structs to table rows and back. AddTextLayer and AddPictureLayer
// are tested on a live table, TextLayerRow, PictureLayerRow and their inverses on bare rows.
class LayerEditingTest : public QObject {
  Q_OBJECT

 private slots:
  void TextLayerCells() {
    LayerTable table;
    TextLayerFields fields;
    // Fields are text and reach their cells unparsed: a negative position, a line break in the
    // text and an opacity of "abc" all come out as they went in.
    fields.x = QStringLiteral("-5");
    fields.y = QStringLiteral("12");
    fields.size = QStringLiteral("24");
    fields.colour = QStringLiteral("16711680");
    fields.style_index = 5;
    fields.mode_index = 0;
    fields.family = QStringLiteral("微软雅黑");
    fields.text = QStringLiteral("示例\n文字");
    fields.opacity = QStringLiteral("abc");
    AddTextLayer(table, fields);
    QCOMPARE(table.RowCount(), 1);
    // The number and the kind tag come first. The last two cells belong to pictures, so a text row
    // holds the word "Null" there rather than an empty cell.
    const QStringList expected = {"1", "Txt",      "-5",         "12",  "24",   "16711680", "5",
                                  "0", "微软雅黑", "示例\n文字", "abc", "Null", "Null"};
    QCOMPARE(RowCells(table, 0), expected);
  }

  void TextLayerEmptyTextIsStored() {
    LayerTable table;
    TextLayerFields fields;
    // An empty text must stay an empty cell and not turn into "Null", which marks columns that the
    // row's kind does not use.
    fields.text.clear();
    fields.style_index = -1;
    AddTextLayer(table, fields);
    QCOMPARE(table.CellText(0, 9), QString());
    // Column 6 holds the style index. An index of -1 is written as a plain number, with no special
    // case.
    QCOMPARE(table.CellText(0, 6), QStringLiteral("-1"));
  }

  void PictureLayerCells_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("windows path") << QStringLiteral("C:\\pics\\logo.png")
                                  << QStringLiteral("logo.png");
    // With nothing after the last backslash the name cell is empty, while the path cell still
    // keeps the whole path.
    QTest::newRow("directory") << QStringLiteral("C:\\pics\\") << QString();
    QTest::newRow("hint text") << QStringLiteral("点击右侧按钮选择或拖放至此编辑框")
                               << QStringLiteral("点击右侧按钮选择或拖放至此编辑框");
    QTest::newRow("unix path") << QStringLiteral("/tmp/水印.png") << QStringLiteral("水印.png");
    QTest::newRow("empty") << QString() << QString();
  }
  void PictureLayerCells() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    LayerTable table;
    PictureLayerFields fields;
    fields.x = QStringLiteral("30");
    fields.y = QStringLiteral("40");
    fields.path = path;
    AddPictureLayer(table, fields);
    // Zoom "100" and rotation "0" are the defaults of PictureLayerFields, as the test sets
    // neither. The name in column 8 is derived from the path in column 9; the text-only columns
    // hold "Null".
    const QStringList expected = {"1",    "Pic", "30", "40",   "Null", "Null", "Null",
                                  "Null", name,  path, "Null", "100",  "0"};
    QCOMPARE(RowCells(table, 0), expected);
  }

  void AddingIsOneNotification() {
    LayerTable table;
    // A row has to enter the table with its cells already filled. Appending an empty row and then
    // setting its cells would emit dataChanged for each of them, and the second count would no
    // longer be 0.
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy data(&table, &QAbstractItemModel::dataChanged);
    AddTextLayer(table, {});
    AddPictureLayer(table, {});
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(data.count(), 0);
  }

  void RowsGiveBackTheirFields() {
    TextLayerFields text;
    text.x = QStringLiteral("-5");
    text.style_index = 5;
    text.mode_index = 3;
    text.text = QStringLiteral("两行\n文字");
    const TextLayerFields text_back = TextFieldsOfRow(TextLayerRow(text));
    // Compares rows instead of field structs: the fields read back only have to build the same
    // cells again.
    QCOMPARE(TextLayerRow(text_back), TextLayerRow(text));
    PictureLayerFields picture;
    picture.path = QStringLiteral("C:\\pics\\logo.png");
    picture.zoom = QStringLiteral("50");
    QCOMPARE(PictureLayerRow(PictureFieldsOfRow(PictureLayerRow(picture))),
             PictureLayerRow(picture));
  }

  // A laid-out row gives the window its anchor and unit, the offset as x and y and the percent
  // size in the size or zoom box, whatever pixel cells it holds for its design image.
  void LaidOutRowsGiveBackTheirChoice() {
    // Offsets 3 and 2.5 and size 8 are exact as doubles and must come back as "3", "2.5" and "8",
    // with no padding zeros.
    const StampLayout layout{Anchor::kBottomRight, StampLayout::Unit::kShorterSidePercent, 3, 2.5,
                             8};
    LayerRow row = TextLayerRow({}, RowLayout{layout, QSize(6000, 4000)});
    const TextLayerFields text = TextFieldsOfRow(row);
    QCOMPARE(text.layout.anchor, Anchor::kBottomRight);
    // The percent unit comes back as the relative flag. The same size of 8 goes to the size box
    // for a text row and to the zoom box for a picture row.
    QVERIFY(text.layout.relative);
    QCOMPARE(text.x, QStringLiteral("3"));
    QCOMPARE(text.y, QStringLiteral("2.5"));
    QCOMPARE(text.size, QStringLiteral("8"));
    const PictureLayerFields picture =
        PictureFieldsOfRow(PictureLayerRow({}, RowLayout{layout, QSize(6000, 4000)}));
    QCOMPARE(picture.zoom, QStringLiteral("8"));
  }

  void NumberingFollowsRowCount() {
    LayerTable table;
    AddTextLayer(table, {});
    AddTextLayer(table, {});
    PictureLayerFields picture;
    picture.zoom = QStringLiteral("50");
    picture.rotation = QStringLiteral("90");
    AddPictureLayer(table, picture);
    QCOMPARE(table.RowCount(), 3);
    QCOMPARE(table.CellText(0, 0), QStringLiteral("1"));
    QCOMPARE(table.CellText(1, 0), QStringLiteral("2"));
    QCOMPARE(table.CellText(2, 0), QStringLiteral("3"));
    QCOMPARE(table.CellText(0, 1), QStringLiteral("Txt"));
    QCOMPARE(table.CellText(2, 1), QStringLiteral("Pic"));
    QCOMPARE(table.CellText(2, 11), QStringLiteral("50"));
    QCOMPARE(table.CellText(2, 12), QStringLiteral("90"));

    // Numbers are the row count at append time: after a deletion they repeat.
    table.DeleteRow(0);
    // Three rows less one leaves two, so the new row gets 2 + 1 = 3 and the number cells read 2,
    // 3, 3. The number cell therefore cannot serve as a unique key for a row.
    AddTextLayer(table, {});
    QCOMPARE(table.CellText(2, 0), QStringLiteral("3"));

    // An empty table has a row count of 0, so numbering starts again at 1.
    ClearLayers(table);
    QCOMPARE(table.RowCount(), 0);
    AddPictureLayer(table, {});
    QCOMPARE(table.CellText(0, 0), QStringLiteral("1"));
  }
};

QTEST_MAIN(LayerEditingTest)
#include "layer_editing_test.moc"
