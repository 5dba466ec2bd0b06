// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QTemporaryDir>
#include <QTest>

#include "document/layer_table.h"
#include "document/row_layout.h"
#include "exchange/layer_json.h"
#include "exchange/scheme_workbook.h"
#include "exchange/xlsx_package.h"
#include "exchange/xlsx_writer.h"
#include "layer_rows.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/recording_message_sink.h"

// The layout cells after the 13 travel through layer JSON and scheme workbooks, appear only where
// a layer has them, and are refused, naming the layer, when they hold bad values.

namespace {

// Sends picture layers with no layout, with a design size alone and with a full layout through
// layer JSON and through workbooks, and compares both the written form and the rows read back.
// PictureRow gives the thirteen plain cells, and WithLayout adds the layout cells on top of them.
// The refusal test puts one bad value into JSON text, a clipboard import and a workbook in turn,
// expecting the same layer to be named each time. Each workbook has its own name in a temporary
// folder that the tests share.
LayerRow PictureRow(const QString& number) {
  return RowOfCells({number, "Pic", "5712", "3692", "Null", "Null", "Null", "Null", "logo.png",
                     "D:/logo.png", "Null", "160", "0"});
}

// The row is taken by value, so the caller's copy stays without a layout. In JSON the cells
// written here read as anchor "5", unit "%", offsets "3" and "3", size "8" and design "6000x4000".
LayerRow WithLayout(LayerRow row) {
  WriteRowLayout(row,
                 StampLayout{Anchor::kBottomRight, StampLayout::Unit::kShorterSidePercent, 3, 3, 8},
                 QSize(6000, 4000));
  return row;
}

// These are the titles of the plain columns; tests append layout titles themselves to build sheets
// with chosen columns.
QStringList Titles() {
  QStringList titles;
  for (int column = 0; column < kLayerColumnCount; ++column) {
    titles << LayerTable::ColumnTitle(column);
  }
  return titles;
}

// The cells array holds just the thirteen plain cells. Layout cells are reached through Cell()
// with their column.
QStringList Cells(const LayerRow& row) { return QStringList(row.cells.begin(), row.cells.end()); }

// The members of PictureRow are spelled out by hand, so the test does not compare the exporter
// with itself. The row number is not among them, which lets one text serve all three layers.
const QString kOldMembers = QStringLiteral(
    R"("PicType":"Pic","PicX":"5712","PicY":"3692","PicSize":"Null","PicColor":"Null",)"
    R"("PicT_Type":"Null","PicT_Mode":"Null","PicT_TF":"logo.png","PicT_Text":"D:/logo.png",)"
    R"("PicT_Tp":"Null","PicP_Zoom":"160","PicP_Rotate":"0")");

}  // namespace

class LayoutExchangeTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void JsonWritesLayoutMembersOnlyWhereGiven() {
    LayerRow design_only = PictureRow(QStringLiteral("2"));
    // Without a layout, the design size is the one layout cell written, so the second layer gains
    // PicL_Design and nothing else.
    WriteRowLayout(design_only, std::nullopt, QSize(800, 600));
    const QString text = LayerJsonText({PictureRow("1"), design_only, WithLayout(PictureRow("3"))});
    QCOMPARE(text,
             QStringLiteral(R"({"PicCfg":{"TotalLayer":"3","Layer1":{)") + kOldMembers +
                 QStringLiteral(R"(},"Layer2":{)") + kOldMembers +
                 QStringLiteral(R"(,"PicL_Design":"800x600"},"Layer3":{)") + kOldMembers +
                 QStringLiteral(R"(,"PicL_Anchor":"5","PicL_Unit":"%","PicL_X":"3",)"
                                R"("PicL_Y":"3","PicL_Size":"8","PicL_Design":"6000x4000"}}})"));
    const auto rows = ParseLayerJson(text);
    QVERIFY(rows);
    // The number cell takes part in this comparison. It matches because the row was built as "2"
    // and stands second in the list.
    QCOMPARE(rows->at(1), design_only);
    QCOMPARE(rows->at(2), WithLayout(PictureRow("3")));
    QVERIFY(!rows->at(0).HasLayoutCells());
  }

  void WorkbookWritesLayoutColumnsOnlyWhereGiven() {
    const QString plain = dir_.filePath(QStringLiteral("plain.zorv"));
    const QString laid_out = dir_.filePath(QStringLiteral("laid_out.zorv"));
    LayerRow design_only = PictureRow(QStringLiteral("2"));
    WriteRowLayout(design_only, std::nullopt, QSize(800, 600));
    const QVector<LayerRow> rows = {PictureRow("1"), design_only};
    QVERIFY(WriteSchemeWorkbook({PictureRow("1")}, plain));
    QVERIFY(WriteSchemeWorkbook(rows, laid_out));

    // Without layout cells the sheet is the 13 columns, as a workbook without them was written.
    const QString expected = dir_.filePath(QStringLiteral("expected.zorv"));
    // This reference goes through the plain text writer from titles and cells, without any
    // knowledge of layouts.
    QVERIFY(WriteTextWorkbook({Titles(), Cells(PictureRow("1"))}, expected));
    // Part by part: the container's entry times follow the clock.
    auto plain_sheet = ReadXlsxFirstSheet(plain);
    auto expected_sheet = ReadXlsxFirstSheet(expected);
    QVERIFY(plain_sheet && expected_sheet);
    // A sheet can refer to its texts by their index in the shared strings, so equal sheet bytes
    // prove equal cells only if these lists are equal too.
    QCOMPARE(plain_sheet->shared_strings, expected_sheet->shared_strings);
    const Result<QByteArray> plain_part = plain_sheet->archive.ReadPart(plain_sheet->sheet_part);
    const Result<QByteArray> expected_part =
        expected_sheet->archive.ReadPart(expected_sheet->sheet_part);
    QVERIFY(plain_part && expected_part);
    QCOMPARE(*plain_part, *expected_part);

    // Only the design column is added, and it reads back into its place.
    const auto read = ReadSchemeWorkbook(laid_out);
    QVERIFY(read);
    // The first row has no design cell, so this also shows that the blank under the added column
    // reads back as no layout.
    QCOMPARE(*read, rows);
  }

  void OlderSheetsWithUnknownColumnsStillRead() {
    // Columns past the 13 are layout cells only where their title names one.
    const QString path = dir_.filePath(QStringLiteral("extra.zorv"));
    // "Design" stands behind a column the reader does not know, so it must be found by its title
    // and not by its distance from the plain columns.
    QVERIFY(WriteTextWorkbook({Titles() + QStringList{"Notes", "Design"},
                               Cells(PictureRow("1")) + QStringList{"whatever", "6000x4000"}},
                              path));
    const auto read = ReadSchemeWorkbook(path);
    QVERIFY(read);
    QCOMPARE(read->at(0).cells, PictureRow("1").cells);
    QCOMPARE(read->at(0).Cell(kDesignColumn), QStringLiteral("6000x4000"));
    QCOMPARE(read->at(0).Cell(kAnchorColumn), QString());
  }

  void BadLayoutValuesAreRefused_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("anchor 12")
        << "PicL_Anchor"
        << "12"
        << R"(layer 2: PicL_Anchor "12" is not an anchor (a whole number from 0 to 9))";
    // The value is a proper number; it is the upper limit of 1000 for the size that it breaks.
    QTest::newRow("a 100000 % logo") << "PicL_Size"
                                     << "100000"
                                     << R"(layer 2: PicL_Size "100000" is beyond 1000)";
    QTest::newRow("negative size") << "PicL_Size"
                                   << "-8"
                                   << R"(layer 2: PicL_Size "-8" is not a size above 0)";
    // One side of 0 is enough for a refusal, even though the height of 4000 is within range.
    QTest::newRow("design 0")
        << "PicL_Design"
        << "0x4000"
        << R"(layer 2: PicL_Design "0x4000" is not an image size (width x height, each from 1 to 1000000))";
    QTest::newRow("design text")
        << "PicL_Design"
        << "large"
        << R"(layer 2: PicL_Design "large" is not an image size (width x height, each from 1 to 1000000))";
    QTest::newRow("unit") << "PicL_Unit"
                          << "cm"
                          << R"(layer 2: PicL_Unit "cm" is not a unit (px or %))";
    QTest::newRow("offset text") << "PicL_X"
                                 << "left"
                                 << R"(layer 2: PicL_X "left" is not a number)";
  }
  void BadLayoutValuesAreRefused() {
    QFETCH(QString, member);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // In percent, where the limits are tightest.
    const QString unit = member == QLatin1String("PicL_Unit") ? QString() : R"("PicL_Unit":"%",)";
    // The first layer is sound, so the message has to count to 2. The arg call with three texts
    // replaces the markers in a single pass, so the "%" inside the unit text is not taken for a
    // marker. For the size row, the second layer gets "PicL_Unit":"%","PicL_Size":"100000".
    const QString text = QStringLiteral(R"({"PicCfg":{"TotalLayer":"2","Layer1":{"PicType":"Txt"},)"
                                        R"("Layer2":{"PicType":"Pic",%1"%2":"%3"}}})")
                             .arg(unit, member, value);
    const auto parsed = ParseLayerJson(text);
    QVERIFY(!parsed);
    QCOMPARE(parsed.Why().detail, message);
    QCOMPARE(parsed.Why().kind, FailureKind::kMalformed);

    // The window's import names it too and keeps the list.
    LayerTable table;
    // The table holds one row while the text describes two layers, so a partly applied import
    // would show.
    table.ReplaceRows({PictureRow("1")});
    FakeClipboard clipboard(text);
    RecordingMessageSink messages;
    ImportLayerJson(table, clipboard, messages);
    QCOMPARE(table.Rows(), QVector<LayerRow>{PictureRow("1")});
    QCOMPARE(messages.Messages().size(), 1);
    // The parser's detail is embedded unchanged, which tells the user which layer and member to
    // correct.
    QCOMPARE(
        messages.Messages()[0].text,
        QStringLiteral("Nothing was imported: %1.\nThe layer list is unchanged.").arg(message));

    // A workbook names the column by its title.
    const QString path = dir_.filePath(QStringLiteral("bad.zorv"));
    const QStringList first = Cells(PictureRow("1"));
    // Maps the JSON member to its table column. PicL_X is the one member of the data table left
    // for the last branch.
    const int column = member == "PicL_Anchor"   ? kAnchorColumn
                       : member == "PicL_Size"   ? kLayoutSizeColumn
                       : member == "PicL_Design" ? kDesignColumn
                       : member == "PicL_Unit"   ? kUnitColumn
                                                 : kOffsetXColumn;
    // The sheet always has a Unit column followed by the tested column. For the size row, layer 2
    // holds "%" and "100000". For the unit row both columns are titled as the unit, so the bad
    // value goes into both and is found whichever one is read.
    const QStringList unit_and_value =
        column == kUnitColumn ? QStringList{value, value} : QStringList{"%", value};
    QVERIFY(WriteTextWorkbook({Titles() + QStringList{LayerTable::ColumnTitle(kUnitColumn),
                                                      LayerTable::ColumnTitle(column)},
                               first + QStringList{"%", ""}, first + unit_and_value},
                              path));
    const auto read = ReadSchemeWorkbook(path);
    QVERIFY(!read);
    const QString error = read.Why().detail;
    // The same failure names the column's title here, where JSON names the member. The wording
    // after the value is not compared.
    QVERIFY2(error.startsWith(
                 QStringLiteral("layer 2: %1 \"%2\"").arg(LayerTable::ColumnTitle(column), value)),
             qPrintable(error));
  }
};

QTEST_MAIN(LayoutExchangeTest)
#include "layout_exchange_test.moc"
