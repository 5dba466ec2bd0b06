// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/command_script.h"

#include <QHash>
#include <QtTest>

#include "document/layer_table.h"
#include "fake_clipboard.h"
#include "layer_rows.h"
#include "recording_message_sink.h"

using namespace Qt::StringLiterals;

namespace {

// The worked examples: cells 0..12.
LayerRow TextExample() {
  // The text cell ends in a quote, so the expected script must close with an empty literal after
  // the last escaped mark. That edge is easy to lose when the escaping changes.
  return RowOfCells({"1", "Txt", "10", "20", "24", "255", "1", "2", "微软雅黑", R"(say "hi")",
                     "255", "Null", "Null"});
}
LayerRow PictureExample() {
  // Of the image's full path only the file name reaches the script. The folder C:\p does not occur
  // in the expected line.
  return RowOfCells({"2", "Pic", "5", "6", "Null", "Null", "Null", "Null", "logo.png",
                     "C:\\p\\logo.png", "Null", "50", "0"});
}
// The line ending is joined on from an ordinary literal because a raw literal would keep \r\n as
// four visible characters. Each quote of say "hi" closes the literal, adds the quote token and
// opens a new literal, which leaves "" before the x value.
const QString kTextExampleLine =
    uR"(TxtToPic（P_Pic,"微软雅黑"，24，255，1，255，4，"say "+#引号+"hi"+#引号+""，10，20）)"_s +
    QStringLiteral("\r\n");
const QString kPictureExampleLine =
    uR"(PicToPic（P_Pic, 读入文件 (Path+"\logo.png"）,0,5,6,50,1,0）)"_s + QStringLiteral("\r\n");

// Where a column's cell stands in the worked examples' lines: the text around the example's
// value, and the same text with %1 for the written form; empty where the line holds no such cell.
struct CellPlace {
  QString text_from;
  QString text_to;
  QString picture_from;
  QString picture_to;
};

// Each pattern takes in the cell's neighbours so that it matches one spot only. The text line
// holds 255 twice: "，255，1，" finds the colour and "，255，4，" the opacity. A change to the worked
// examples has to be repeated here, or the replacement finds nothing.
const QHash<int, CellPlace>& CellPlaces() {
  static const QHash<int, CellPlace> places{
      {kXColumn, {"，10，20）", "，%1，20）", ",0,5,6,", ",0,%1,6,"}},
      {kYColumn, {"，10，20）", "，10，%1）", ",0,5,6,", ",0,5,%1,"}},
      {kSizeColumn, {"\"，24，", "\"，%1，", {}, {}}},
      {kColourColumn, {"，255，1，", "，%1，1，", {}, {}}},
      {kOpacityColumn, {"，255，4，", "，%1，4，", {}, {}}},
      {kZoomColumn, {{}, {}, ",50,1,0", ",%1,1,0"}},
      {kFamilyColumn, {"微软雅黑", "%1", "logo.png", "%1"}},
  };
  return places;
}

}  // namespace

// Qt Test pairs a slot with the slot of the same name ending in _data and runs it once for each
// row added there. The slots without such a partner run once.
class CommandScriptTest : public QObject {
  Q_OBJECT

 private slots:
  void Lines_data();
  void Lines();
  void StyleCarriesOverFromPreviousTextRow();
  void EscapeQuotesMarks_data();
  void EscapeQuotesMarks();
  void InjectionIsDefused_data();
  void InjectionIsDefused();
  void ExportPutsScriptAndReports();
  void TemplatesWriteTheirFilledText_data();
  void TemplatesWriteTheirFilledText();
};

void CommandScriptTest::Lines_data() {
  QTest::addColumn<QVector<LayerRow>>("rows");
  QTest::addColumn<QString>("script");
  const LayerRow text = TextExample();
  const LayerRow picture = PictureExample();
  // Leaves open only the two numbers that come from the style and mode cells. With "1" and "4" it
  // gives the text example's own line.
  auto text_line = [](const QString& style, const QString& hint) {
    return uR"(TxtToPic（P_Pic,"微软雅黑"，24，255，)"_s + style + QStringLiteral("，255，") +
           hint + uR"(，"say "+#引号+"hi"+#引号+""，10，20）)"_s + QStringLiteral("\r\n");
  };
  QTest::newRow("empty table") << QVector<LayerRow>{} << QString();
  QTest::newRow("text example") << QVector<LayerRow>{text} << kTextExampleLine;
  QTest::newRow("picture example") << QVector<LayerRow>{picture} << kPictureExampleLine;
  QTest::newRow("two rows in order")
      << QVector<LayerRow>{picture, text} << kPictureExampleLine + kTextExampleLine;
  // The kind is compared with case: "txt" and an empty cell both give the picture line, and no row
  // is dropped for its kind.
  QTest::newRow("lower-case kind is a picture")
      << QVector<LayerRow>{WithCell(picture, kKindColumn, "txt")} << kPictureExampleLine;
  QTest::newRow("empty kind is a picture")
      << QVector<LayerRow>{WithCell(picture, kKindColumn, "")} << kPictureExampleLine;
  // The script's numbers are not the cells' numbers. Style 1 is written as 1, 3 as 8 and 5 as 3,
  // while mode 0 becomes -1, 2 becomes 4 and 5 becomes 2.
  QTest::newRow("style 3, mode 0")
      << QVector<LayerRow>{WithCell(WithCell(text, kStyleColumn, "3"), kModeColumn, "0")}
      << text_line("8", "-1");
  // Null gives -1 for the mode, just as 0 does. It does not carry over a value from an earlier
  // row, unlike the out-of-range cells tested further down.
  QTest::newRow("style and mode Null")
      << QVector<LayerRow>{WithCell(WithCell(text, kStyleColumn, "Null"), kModeColumn, "Null")}
      << text_line("0", "-1");
  QTest::newRow("style 5, mode 5")
      << QVector<LayerRow>{WithCell(WithCell(text, kStyleColumn, "5"), kModeColumn, "5")}
      << text_line("3", "2");
  // Here \n is a real line feed, and it goes into the script's literal unchanged. The next row
  // uses raw literals for the opposite case, where \a and \n are a backslash and a letter.
  QTest::newRow("text with a line break")
      << QVector<LayerRow>{WithCell(text, kTextColumn, "a\nb")}
      << QStringLiteral("TxtToPic（P_Pic,\"微软雅黑\"，24，255，1，255，4，\"a\nb\"，10，20）\r\n");
  QTest::newRow("backslashes are copied")
      << QVector<LayerRow>{WithCell(text, kTextColumn, R"(C:\a\n)")}
      << uR"(TxtToPic（P_Pic,"微软雅黑"，24，255，1，255，4，"C:\a\n"，10，20）)"_s +
             QStringLiteral("\r\n");
}

void CommandScriptTest::Lines() {
  QFETCH(QVector<LayerRow>, rows);
  QFETCH(QString, script);
  QCOMPARE(CommandScriptText(rows), script);
}

// Style 9 and mode -1 have no script number, so the row takes the numbers last written for a text
// row. The result therefore depends on row order, and the state has to start fresh with each
// CommandScriptText call.
void CommandScriptTest::StyleCarriesOverFromPreviousTextRow() {
  const LayerRow out_of_range =
      WithCell(WithCell(TextExample(), kStyleColumn, "9"), kModeColumn, "-1");
  const QStringList first_alone = CommandScriptText({out_of_range}).split(QStringLiteral("\r\n"));
  // With no text row before it, both numbers fall back to 0. For the mode this differs from the -1
  // that a cell of 0 gives.
  QVERIFY(first_alone[0].contains(QStringLiteral("，255，0，255，0，")));

  // A picture row in between does not reset the carried values.
  const QStringList lines = CommandScriptText({TextExample(), PictureExample(), out_of_range})
                                .split(QStringLiteral("\r\n"));
  // Three lines each end in \r\n, so the split yields a fourth, empty piece.
  QCOMPARE(lines.size(), 4);
  QVERIFY(lines[2].contains(QStringLiteral("，255，1，255，4，")));
}

void CommandScriptTest::EscapeQuotesMarks_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("escaped");
  // Single quotes, straight or curly, and backslashes do not end a literal in the script, so they
  // pass through untouched.
  QTest::newRow("no quotes") << QStringLiteral("plain 文字 \\ ' ‘’")
                             << QStringLiteral("plain 文字 \\ ' ‘’");
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("ascii") << uR"(a"b)"_s << uR"(a"+#引号+"b)"_s;
  QTest::newRow("full-width pair") << QStringLiteral("“引”") << uR"("+#引号+"引"+#引号+")"_s;
  // The straight mark and both full-width marks turn into the same token, so the script no longer
  // tells which one was typed.
  QTest::newRow("all three") << uR"(“"”)"_s << uR"("+#引号+""+#引号+""+#引号+")"_s;
  // Escaping is not idempotent: the two quotes of an already escaped text are escaped again. A
  // value must go through EscapeQuotes exactly once.
  QTest::newRow("already escaped text") << uR"("+#引号+")"_s << uR"("+#引号+"+#引号+"+#引号+")"_s;
}

void CommandScriptTest::EscapeQuotesMarks() {
  QFETCH(QString, text);
  QFETCH(QString, escaped);
  QCOMPARE(EscapeQuotes(text), escaped);
}

void CommandScriptTest::InjectionIsDefused_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("cell");
  QTest::addColumn<QString>("written");  // how the cell appears in the line
  // Number cells are read only up to the first character that cannot belong to a number. From this
  // cell 10 remains, and the bracket, the line breaks and the call behind it never reach the
  // script.
  const QString attack = QStringLiteral("10）\r\n运行 (\"cmd\")\r\n（");
  QTest::newRow("x with a call") << int{kXColumn} << attack << "10";
  QTest::newRow("y with text") << int{kYColumn} << "5px"
                               << "5";
  QTest::newRow("size empty") << int{kSizeColumn} << ""
                              << "0";
  QTest::newRow("colour Null") << int{kColourColumn} << "Null"
                               << "0";
  // Full-width digits are accepted but written as ASCII digits.
  QTest::newRow("opacity full-width") << int{kOpacityColumn} << "１２８"
                                      << "128";
  QTest::newRow("zoom signed") << int{kZoomColumn} << "+50"
                               << "+50";
  QTest::newRow("x negative") << int{kXColumn} << "-5"
                              << "-5";
  QTest::newRow("y blank before") << int{kYColumn} << " 7"
                                  << "7";
  QTest::newRow("x lone sign") << int{kXColumn} << "-"
                               << "0";
  // The value exceeds a 32-bit integer and still comes out digit for digit, so converting number
  // cells through int would break this row.
  QTest::newRow("x long digits") << int{kXColumn} << "99999999999"
                                 << "99999999999";
  // This column is checked in both kinds of line, since the picture's file name stands inside a
  // quoted literal as well.
  QTest::newRow("family closes the literal") << int{kFamilyColumn} << R"(Arial"）删除 ("x)"
                                             << R"(Arial"+#引号+"）删除 ("+#引号+"x)";
}

void CommandScriptTest::InjectionIsDefused() {
  QFETCH(int, column);
  QFETCH(QString, cell);
  QFETCH(QString, written);
  // The same cell in a text row and in a picture row; the expected lines are built from the
  // worked examples by putting the written form where the cell goes.
  QVERIFY2(CellPlaces().contains(column), "no expectation for this column");
  // The lookup on a const hash returns a copy, which this reference keeps alive. A missing column
  // would give empty strings and skip both comparisons below, which is why its presence is checked
  // first.
  const CellPlace& place = CellPlaces()[column];
  // The line and the pattern are taken by value because QString::replace changes the string it is
  // called on.
  const auto expected = [&written](QString line, const QString& from, QString to) {
    return line.replace(from, to.replace(QStringLiteral("%1"), written));
  };
  const QString text_script = CommandScriptText({WithCell(TextExample(), column, cell)});
  const QString picture_script = CommandScriptText({WithCell(PictureExample(), column, cell)});
  if (!place.text_from.isEmpty()) {
    QCOMPARE(text_script, expected(kTextExampleLine, place.text_from, place.text_to));
  }
  if (!place.picture_from.isEmpty()) {
    QCOMPARE(picture_script, expected(kPictureExampleLine, place.picture_from, place.picture_to));
  }
  // One line ending for one row shows that the cell's content did not add a line of its own. It
  // also covers columns that have no place in the text line.
  QCOMPARE(text_script.count(QStringLiteral("\r\n")), 1);
}

void CommandScriptTest::ExportPutsScriptAndReports() {
  LayerTable table;
  FakeClipboard clipboard(QStringLiteral("before"));
  RecordingMessageSink messages;
  ExportCommandScript(table, clipboard, messages);
  // An empty table is still exported: the old clipboard text gives way to an empty one, and the
  // put count shows that this was a real write.
  QCOMPARE(clipboard.Text(), QString());
  QCOMPARE(clipboard.PutCount(), 1);

  table.ReplaceRows({TextExample(), PictureExample()});
  ExportCommandScript(table, clipboard, messages);
  QCOMPARE(clipboard.Text(), kTextExampleLine + kPictureExampleLine);
  const RecordedMessage done{QStringLiteral("已将指令置于剪贴板"), QStringLiteral("成功")};
  // The sink keeps messages across both exports, so the empty table reported success as well.
  QCOMPARE(messages.Messages(), QVector<RecordedMessage>({done, done}));
}

void CommandScriptTest::TemplatesWriteTheirFilledText_data() {
  QTest::addColumn<QString>("template_cell");
  QTest::addColumn<bool>("with_fill");
  QTest::addColumn<QString>("written");  // the text literal's content
  // The filled-in camera name brings its own quotes, so escaping has to run after the fill. {name}
  // stays because the fill below replaces only {camera}.
  QTest::newRow("template, filled in, quotes escaped")
      << "1" << true << uR"(Canon "+#引号+"R5"+#引号+" {name})"_s;
  QTest::newRow("template without a photo: as written") << "1" << false << "{camera} {name}";
  QTest::newRow("plain text keeps its braces") << "" << true << "{camera} {name}";
  QTest::newRow("template flag 0") << "0" << true << "{camera} {name}";
}

void CommandScriptTest::TemplatesWriteTheirFilledText() {
  QFETCH(QString, template_cell);
  QFETCH(bool, with_fill);
  QFETCH(QString, written);
  LayerRow row = WithCell(TextExample(), kTextColumn, "{camera} {name}");
  row.Cell(kTemplateColumn) = template_cell;
  const TemplateFill fill = [](const QString& text) {
    return QString(text).replace("{camera}", R"(Canon "R5")");
  };
  QString expected = kTextExampleLine;
  // The replaced part lies between the literal's outer quotes, which stay in place, so the written
  // column holds only the content.
  expected.replace(uR"(say "+#引号+"hi"+#引号+")"_s, written);
  QCOMPARE(CommandScriptText({row}, with_fill ? fill : TemplateFill()), expected);
}

QTEST_MAIN(CommandScriptTest)
#include "command_script_test.moc"
