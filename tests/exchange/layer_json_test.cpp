// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/layer_json.h"

#include <QtTest>

#include "document/layer_table.h"
#include "fake_clipboard.h"
#include "layer_rows.h"
#include "recording_message_sink.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the JSON form of a layer list in both directions. Export tests fill a table and compare
// the text put on a fake clipboard; import tests start from clipboard text and compare the table
// afterwards, with a recording sink catching the message shown. Where the cells or the failure
// kind matter more than the window's behaviour, ParseLayerJson is called directly. Tables are
// filled before an import so that replaced, emptied and untouched lists can be told apart.
const RecordedMessage kExported{QStringLiteral("json已复制进剪辑板"), QStringLiteral("成功")};
const RecordedMessage kImported{QStringLiteral("导入成功"), QStringLiteral("成功")};
const RecordedMessage kBadJson{QStringLiteral("json格式不正确。"), QStringLiteral("出错了")};

// The example of a text layer and a picture layer, as older versions wrote it (raw backslashes).
const QString kExample =
    uR"({"PicCfg":{"TotalLayer":"2","Layer1":{"PicType":"Txt","PicX":"10","PicY":"20","PicSize":"24","PicColor":"0","PicT_Type":"1","PicT_Mode":"0","PicT_TF":"微软雅黑","PicT_Text":"示例文字","PicT_Tp":"255","PicP_Zoom":"Null","PicP_Rotate":"Null"},"Layer2":{"PicType":"Pic","PicX":"0","PicY":"0","PicSize":"Null","PicColor":"Null","PicT_Type":"Null","PicT_Mode":"Null","PicT_TF":"logo.png","PicT_Text":"D:\pics\logo.png","PicT_Tp":"Null","PicP_Zoom":"100","PicP_Rotate":"0"}}})"_s;

// These are the cells that kExample stands for. The numbers "1" and "2" are not values in its
// text: they follow from the member names Layer1 and Layer2. "Null" is an ordinary cell text here,
// not a JSON null.
QVector<LayerRow> ExampleRows() {
  return {RowOfCells({"1", "Txt", "10", "20", "24", "0", "1", "0", "微软雅黑", "示例文字", "255",
                      "Null", "Null"}),
          RowOfCells({"2", "Pic", "0", "0", "Null", "Null", "Null", "Null", "logo.png",
                      "D:\\pics\\logo.png", "Null", "100", "0"})};
}

void FillTable(LayerTable& table, const QVector<LayerRow>& rows) { table.ReplaceRows(rows); }

}  // namespace

// Readable failures: rows print as their cells.
char* toString(const QVector<LayerRow>& rows) {
  // The function stands outside the unnamed namespace so that QCOMPARE can find it by
  // argument-dependent lookup through LayerRow.
  QStringList lines;
  for (const LayerRow& row : rows) {
    lines.append(QStringList(row.cells.begin(), row.cells.end()).join(QStringLiteral(" | ")));
  }
  // Qt Test releases the returned text with delete[], which matches the allocation made by
  // qstrdup.
  return qstrdup(lines.join(u'\n').toUtf8().constData());
}

class LayerJsonTest : public QObject {
  Q_OBJECT

 private slots:
  void ExportEmptyTable();
  void ExampleExportsByteForByte();
  void ExampleWithRawBackslashesImports();
  void ImportNumbersAndMissingMembers();
  void ImportSparseLayers();
  void ImportTotalLayer_data();
  void ImportTotalLayer();
  void ImportKeepsTableOnBadJson_data();
  void ImportKeepsTableOnBadJson();
  void RoundTripAwkwardCells_data();
  void RoundTripAwkwardCells();
};

void LayerJsonTest::ExportEmptyTable() {
  LayerTable table;
  // The clipboard starts with other text, so the comparison also shows that an empty list
  // overwrites it instead of leaving it alone.
  FakeClipboard clipboard(QStringLiteral("before"));
  RecordingMessageSink messages;
  ExportLayerJson(table, clipboard, messages);
  QCOMPARE(clipboard.Text(), uR"({"PicCfg":{"TotalLayer":"0"}})"_s);
  QCOMPARE(messages.Messages(), QVector<RecordedMessage>{kExported});
}

void LayerJsonTest::ExampleExportsByteForByte() {
  LayerTable table;
  FillTable(table, ExampleRows());
  FakeClipboard clipboard;
  RecordingMessageSink messages;
  ExportLayerJson(table, clipboard, messages);
  QString expected = kExample;
  // kExample holds single backslashes, which the exporter must escape: D:\pics\logo.png becomes
  // D:\\pics\\logo.png. Replacing across the whole text works because that path holds its only
  // backslashes.
  expected.replace(u'\\', QStringLiteral("\\\\"));
  QCOMPARE(clipboard.Text(), expected);
  QCOMPARE(clipboard.PutCount(), 1);
  QCOMPARE(messages.Messages(), QVector<RecordedMessage>{kExported});
}

void LayerJsonTest::ExampleWithRawBackslashesImports() {
  LayerTable table;
  FillTable(table, {RowOfCells({"9", "old"})});
  // The sequences \p and \l in the picture's path are not JSON escapes. The import is expected to
  // take such backslashes as written, so lists in the older form still load.
  FakeClipboard clipboard(kExample);
  RecordingMessageSink messages;
  ImportLayerJson(table, clipboard, messages);
  QCOMPARE(table.Rows(), ExampleRows());
  QCOMPARE(messages.Messages(), QVector<RecordedMessage>{kImported});
}

void LayerJsonTest::ImportNumbersAndMissingMembers() {
  // Values that are not strings become text much as JavaScript would turn them: true gives "true",
  // an object "[object Object]", [1,2] gives "1,2" and 1e21 gives "1e+21". A null gives an empty
  // cell, like a missing member. TotalLayer is 2 but there is no Layer2, so the second row has
  // just its number.
  const QString text =
      uR"({"Other":1,"PicCfg":{"TotalLayer":2,"Extra":"x","Layer1":{"PicType":"Txt","PicX":10,)"
      R"("PicY":-2.5,"PicSize":true,"PicColor":null,"PicT_Type":{"a":1},"PicT_Mode":[1,2],)"
      R"("PicP_Zoom":1e21}}})"_s;
  const Result<QVector<LayerRow>> rows = ParseLayerJson(text);
  QVERIFY(rows);
  QCOMPARE(*rows,
           QVector<LayerRow>({RowOfCells({"1", "Txt", "10", "-2.5", "true", "", "[object Object]",
                                          "1,2", "", "", "", "1e+21", ""}),
                              RowOfCells({"2"})}));
}

// Only members named "Layer" + a row number fill rows; the rest stay empty.
void LayerJsonTest::ImportSparseLayers() {
  // With five rows, Layer3 alone fits. Layer04, Layer+2 and "Layer 1" are not the plain spelling
  // of a number, and Layer0 and Layer6 lie outside 1 to 5. Layer5 and Layer2 have good names, but
  // a string and an array hold no members to read.
  const QString text =
      uR"({"PicCfg":{"TotalLayer":"5","Layer04":{"PicX":"a"},"Layer+2":{"PicX":"b"},)"
      R"("Layer0":{"PicX":"c"},"Layer6":{"PicX":"d"},"Layer 1":{"PicX":"e"},"Layer3":{"PicX":"f"},)"
      R"("Layer5":"Txt","Layer2":["PicX"]}})"_s;
  const Result<QVector<LayerRow>> rows = ParseLayerJson(text);
  QVERIFY(rows);
  QCOMPARE(*rows,
           QVector<LayerRow>({RowOfCells({"1"}), RowOfCells({"2"}), RowOfCells({"3", "", "f"}),
                              RowOfCells({"4"}), RowOfCells({"5"})}));
}

void LayerJsonTest::ImportTotalLayer_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("rows");
  const QString layer1 = uR"("Layer1":{"PicType":"Txt"})"_s;
  // The value is inserted as raw JSON, so callers pass its quotes too.
  auto total = [&layer1](const char* value) {
    return uR"({"PicCfg":{"TotalLayer":)"_s + QString::fromUtf8(value) + u',' + layer1 +
           QStringLiteral("}}");
  };
  // TotalLayer decides the row count, not the number of layer members: rows 2 and 3 get their
  // numbers and stay empty otherwise.
  QTest::newRow("three with only Layer1") << total(R"("3")") << 3;
  QTest::newRow("zero empties") << total(R"("0")") << 0;
  QTest::newRow("negative") << total(R"("-3")") << 0;
  QTest::newRow("not a number") << total(R"("abc")") << 0;
  // The blank in front is skipped and reading stops at the first character that is no digit, so "
  // 2 layers" counts as 2.
  QTest::newRow("leading number") << total(R"(" 2 layers")") << 2;
  QTest::newRow("full-width digit") << total(R"("２")") << 2;
  QTest::newRow("missing") << uR"({"PicCfg":{)"_s + layer1 + QStringLiteral("}}") << 0;
  // The whole text is one JSON string whose content is the document, so it has to be parsed a
  // second time. It carries no Layer1, which the test allows for.
  QTest::newRow("wrapped in a string") << uR"("{\"PicCfg\":{\"TotalLayer\":\"1\"}}")"_s << 1;
  // This is the largest count accepted; one more is refused in ImportKeepsTableOnBadJson.
  QTest::newRow("at the row limit")
      << uR"({"PicCfg":{"TotalLayer":"%1",)"_s.arg(kMaxLayerRows) + layer1 + QStringLiteral("}}")
      << kMaxLayerRows;
}

void LayerJsonTest::ImportTotalLayer() {
  QFETCH(QString, text);
  QFETCH(int, rows);
  LayerTable table;
  // The table starts with two rows, so a result of 0 rows proves that it was emptied and not
  // merely left alone.
  FillTable(table, ExampleRows());
  FakeClipboard clipboard(text);
  RecordingMessageSink messages;
  ImportLayerJson(table, clipboard, messages);
  QCOMPARE(messages.Messages(), QVector<RecordedMessage>{kImported});
  QCOMPARE(table.RowCount(), rows);
  for (int r = 0; r < rows; ++r) {
    QCOMPARE(table.CellText(r, kNumberColumn), QString::number(r + 1));
    // Just the first row can have a kind, and not in the text that starts with a quote, since that
    // one has no Layer1.
    const bool has_layer1 = r == 0 && !text.startsWith(u'"');
    QCOMPARE(table.CellText(r, kKindColumn), has_layer1 ? kTextKind : QString());
    for (int c = kXColumn; c < kLayerColumnCount; ++c) QCOMPARE(table.CellText(r, c), QString());
  }
}

void LayerJsonTest::ImportKeepsTableOnBadJson_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("no text") << QString();
  QTest::newRow("not json") << QStringLiteral("PicCfg");
  QTest::newRow("null") << QStringLiteral("null");
  QTest::newRow("cut short") << uR"({"PicCfg":{"TotalLayer":"1")"_s;
  QTest::newRow("bad unicode escape") << uR"({"PicCfg":{"TotalLayer":"\u1"}})"_s;
  // A missing PicCfg is a failure, whereas a missing TotalLayer inside PicCfg counts as 0 rows and
  // imports.
  QTest::newRow("empty object") << QStringLiteral("{}");
  QTest::newRow("array") << QStringLiteral("[1]");
  QTest::newRow("PicCfg not an object") << uR"({"PicCfg":"x"})"_s;
  QTest::newRow("PicCfg null") << uR"({"PicCfg":null})"_s;
  QTest::newRow("absurd TotalLayer") << uR"({"PicCfg":{"TotalLayer":"2000000000"}})"_s;
  // One row above the limit marks the exact boundary, next to the accepted count in
  // ImportTotalLayer_data.
  QTest::newRow("TotalLayer beyond the row limit")
      << uR"({"PicCfg":{"TotalLayer":"%1"}})"_s.arg(kMaxLayerRows + 1);
}

void LayerJsonTest::ImportKeepsTableOnBadJson() {
  QFETCH(QString, text);
  LayerTable table;
  FillTable(table, ExampleRows());
  FakeClipboard clipboard(text);
  RecordingMessageSink messages;
  ImportLayerJson(table, clipboard, messages);
  QCOMPARE(messages.Messages(), QVector<RecordedMessage>{kBadJson});
  QCOMPARE(table.Rows(), ExampleRows());
  // The message is the same for every bad text, so the parser is asked again for the kind and
  // detail behind it.
  const Result<QVector<LayerRow>> parsed = ParseLayerJson(text);
  QVERIFY(!parsed);
  QVERIFY(!parsed.Why().detail.isEmpty());
  QVERIFY(parsed.Why().kind == FailureKind::kMalformed ||
          parsed.Why().kind == FailureKind::kTooLarge);
}

void LayerJsonTest::RoundTripAwkwardCells_data() {
  QTest::addColumn<QString>("cell");
  QTest::newRow("empty") << QString();
  QTest::newRow("Null") << QStringLiteral("Null");
  QTest::newRow("quotes") << uR"(say "hi" 'x' “y” ”)"_s;
  QTest::newRow("backslashes") << uR"(C:\dir\ \\server\share \u0041 \n \")"_s;
  QTest::newRow("line breaks") << QStringLiteral("a\r\nb\nc\rd\te");
  QTest::newRow("control and invisible") << QStringLiteral("\x01\x1f\u00ad\u2028\ufeff");
  QTest::newRow("Chinese") << QStringLiteral("微软雅黑 示例文字，（）“”");
  // This character takes two UTF-16 units, which must stay together on the way out and back.
  QTest::newRow("outside the BMP") << QStringLiteral("\U0001F600");
  // A cell may itself hold the text of a layer list; as a cell it must stay plain text, unlike a
  // whole clipboard text wrapped in a string.
  QTest::newRow("looks like JSON") << uR"({"PicCfg":{"TotalLayer":"9"}})"_s;
  QTest::newRow("blanks") << QStringLiteral("  padded  ");
}

void LayerJsonTest::RoundTripAwkwardCells() {
  QFETCH(QString, cell);
  LayerRow text_row;
  LayerRow odd_row;
  // The first row keeps a valid number and kind and has the awkward text elsewhere; the second has
  // it in those two cells as well.
  text_row.cells.fill(cell);
  odd_row.cells.fill(cell);
  text_row.cells[kNumberColumn] = QStringLiteral("7");
  text_row.cells[kKindColumn] = kTextKind;
  const QVector<LayerRow> original = {text_row, odd_row};

  LayerTable table;
  FillTable(table, original);
  FakeClipboard clipboard;
  RecordingMessageSink messages;
  ExportLayerJson(table, clipboard, messages);
  // With the table emptied, the rows compared below can have come from the clipboard alone.
  table.ReplaceRows({});
  ImportLayerJson(table, clipboard, messages);
  QCOMPARE(messages.Messages(), QVector<RecordedMessage>({kExported, kImported}));

  QVector<LayerRow> expected = original;
  // The number cell is not written to the JSON. Rows are numbered by position on import, so "7"
  // comes back as "1" and the awkward text in the second row's number cell as "2".
  expected[0].cells[kNumberColumn] = QStringLiteral("1");
  expected[1].cells[kNumberColumn] = QStringLiteral("2");
  QCOMPARE(table.Rows(), expected);
}

QTEST_MAIN(LayerJsonTest)
#include "layer_json_test.moc"
