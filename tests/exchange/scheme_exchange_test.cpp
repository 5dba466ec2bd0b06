// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/scheme_exchange.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "document/layer_table.h"
#include "exchange/file_chooser.h"
#include "exchange/layer_json.h"
#include "exchange/scheme_workbook.h"
#include "exchange/xlsx_writer.h"
#include "fake_file_chooser.h"
#include "layer_rows.h"
#include "recording_message_sink.h"
#include "zip_builder.h"

namespace {

using Rows = QVector<LayerRow>;

// Drives the export and import of scheme workbooks as a user would, with a fake file dialog that
// answers or cancels and a sink that records the messages. A test sets the dialog's answer, calls
// SchemeExchange on a table, then compares the dialog requests, the table and the messages. The
// files are real ones in a temporary folder, and the broken ones are built by the helpers below or
// by cutting and altering good workbooks. Refused files must leave the table as it was, so these
// tests start from the three layers here.
const Rows& ThreeLayers() {
  static const Rows rows{
      RowOfCells({"1", "Txt", "1", "1", "10", "0", "0", "0", "微软雅黑", "示例文字", "255", "Null",
                  "Null"}),
      RowOfCells({"2", "Pic", "0", "0", "Null", "Null", "Null", "Null", "logo.png",
                  "/pics/logo.png", "Null", "100", "0"}),
      RowOfCells({"7", "Txt", "-5", "0010", "", "", "", "", "", "a\r\nb", "", "", ""})};
  return rows;
}

// Opening for writing empties an existing file, so tests use this to overwrite as well as to
// create. A short write counts as failure.
bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Text and reference go into the XML as they are: a caller can choose the case of the reference,
// and must escape any markup in the text.
QByteArray InlineCell(const QByteArray& text, const QByteArray& reference) {
  return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

// The cell has no reference, so its column follows from its order in the row. The row number is
// the caller's, which lets tests repeat or skip one.
QByteArray InlineRow(const QByteArray& number, const QByteArray& text) {
  return "<row r=\"" + number + "\"><c t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
}

}  // namespace

// Test data columns store their values in a QVariant, so the failure kind has to be a known
// metatype.
Q_DECLARE_METATYPE(FailureKind)

class SchemeExchangeTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every data row but after the row's data function has run. It
  // therefore resets just the fakes: files that a data function wrote into the folder must
  // survive.
  void init() {
    QVERIFY(dir_.isValid());
    chooser_ = FakeFileChooser();
    messages_ = RecordingMessageSink();
  }

  void ExportProposesFileName_data() {
    QTest::addColumn<QString>("main_path");
    QTest::addColumn<QString>("proposal");
    QTest::newRow("windows path") << "C:\\pics\\cat.png"
                                  << "cat.zorv";
    // A text without a folder or an ending is used whole, with .zorv added.
    QTest::newRow("hint text") << "点击右侧按钮选择或拖放至此编辑框"
                               << "点击右侧按钮选择或拖放至此编辑框.zorv";
    // Nothing follows the last backslash, so the name before the ending is empty.
    QTest::newRow("trailing backslash") << "C:\\pics\\"
                                        << ".zorv";
    QTest::newRow("unix path") << "/home/me/猫.jpg"
                               << "猫.zorv";
    // Only the part after the last dot is cut off: shop.v2.heic gives shop.v2, not shop.
    QTest::newRow("dots in the name") << "/home/me/shop.v2.heic"
                                      << "shop.v2.zorv";
  }
  void ExportProposesFileName() {
    QFETCH(QString, main_path);
    QFETCH(QString, proposal);
    LayerTable table;
    table.ReplaceRows(ThreeLayers());
    SchemeExchange exchange(chooser_, messages_);
    exchange.ExportSchemeWorkbook(table, main_path);  // the fake cancels
    QCOMPARE(chooser_.requests.size(), 1);
    const FileDialogRequest& request = chooser_.requests.front();
    QCOMPARE(request.kind, FileDialogRequest::Kind::kSave);
    QCOMPARE(request.filter, QStringLiteral("Zorv方案 (*.zorv)"));
    QCOMPARE(request.file_name, proposal);
    // None of these names a file here: the desktop is proposed.
    QCOMPARE(request.directory, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    QVERIFY(request.title.isEmpty());
    // Cancelling the dialog is not a failure, so nothing is reported and the table stays as it
    // was.
    QCOMPARE(messages_.Messages(), QVector<RecordedMessage>{});
    QCOMPARE(table.Rows(), ThreeLayers());
  }

  void ExportWritesAndReports_data() {
    QTest::addColumn<Rows>("rows");
    QTest::newRow("three layers") << ThreeLayers();
    QTest::newRow("empty table") << Rows{};
  }
  void ExportWritesAndReports() {
    QFETCH(Rows, rows);
    LayerTable table;
    table.ReplaceRows(rows);
    const QString path = dir_.filePath(QStringLiteral("方案.zorv"));
    // The path is already taken by a file that is no workbook; reading it back below proves that
    // it was replaced as a whole.
    WriteFile(path, "an older file that the export replaces");
    chooser_.answer = path;
    SchemeExchange exchange(chooser_, messages_);
    exchange.ExportSchemeWorkbook(table, QStringLiteral("/pics/cat.png"));
    QCOMPARE(messages_.Messages(), (QVector<RecordedMessage>{{"导出成功→" + path, "成功了..."}}));
    const Result<Rows> read = ReadSchemeWorkbook(path);
    QVERIFY(read);
    // The comparison covers the number "7" on the third row, the leading zeros of "0010" and the
    // line break inside a cell, all of which must survive as text.
    QCOMPARE(*read, rows);
  }

  void ExportFailureIsReported_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing folder") << "no/such/folder/x.zorv" << ThreeLayers() << "does not exist";
    // The text is one character longer than a cell may hold, and the message is expected to state
    // the limit.
    QTest::newRow("cell too long")
        << "long.zorv" << Rows{RowOfCells({"1", QString(kMaxCellTextLength + 1, u'x')})}
        << "32,767";
  }
  void ExportFailureIsReported() {
    QFETCH(QString, file);
    QFETCH(Rows, rows);
    QFETCH(QString, reason);
    LayerTable table;
    table.ReplaceRows(rows);
    chooser_.answer = dir_.filePath(file);
    SchemeExchange exchange(chooser_, messages_);
    exchange.ExportSchemeWorkbook(table, QString());
    QCOMPARE(messages_.Messages().size(), 1);
    QCOMPARE(messages_.Messages().front().title, QStringLiteral("出错了"));
    QVERIFY2(messages_.Messages().front().text.contains(reason),
             qPrintable(messages_.Messages().front().text));
    // A failed export must not leave a file behind, not even a partial one.
    QVERIFY(!QFile::exists(dir_.filePath(file)));
  }

  void ImportReplacesTableAndReports() {
    const QString path = dir_.filePath(QStringLiteral("three.zorv"));
    QVERIFY(WriteSchemeWorkbook(ThreeLayers(), path));
    LayerTable table;
    table.ReplaceRows({RowOfCells({"1", "Txt", "old"})});
    chooser_.answer = path;
    SchemeExchange exchange(chooser_, messages_);
    exchange.ImportByDialog(table);
    // The third layer keeps its number "7": a workbook stores the number cell, while a JSON import
    // would renumber it to "3".
    QCOMPARE(table.Rows(), ThreeLayers());
    QCOMPARE(messages_.Messages(),
             (QVector<RecordedMessage>{{"从文件" + path + "导入了3行数据", "成功了..."}}));
  }

  void ImportOfBlankA1ReportsNoRows() {
    const QString path = dir_.filePath(QStringLiteral("blank_a1.zorv"));
    // A1 holds an ordinary space and a full-width one, which together count as blank. The sheet is
    // then taken to have no rows, although B1 and the second row hold text.
    QVERIFY(WriteTextWorkbook({{" 　", "B"}, {"1", "2"}}, path));
    LayerTable table;
    table.ReplaceRows(ThreeLayers());
    SchemeExchange exchange(chooser_, messages_);
    exchange.ImportSchemeWorkbook(table, path);
    // This import succeeds, so the old rows are gone, unlike after a refused file.
    QCOMPARE(table.RowCount(), 0);
    QCOMPARE(messages_.Messages(),
             (QVector<RecordedMessage>{{"从文件" + path + "导入了0行数据", "成功了..."}}));
  }

  // Formulas saved without a result read as empty text, and the message names their cells.
  void ImportNamesFormulasWithoutResults() {
    // C1 has a formula and no stored value, so the title in that place is empty.
    const QByteArray title = "<row r=\"1\">" + InlineCell("A", "a1") + InlineCell("B", "b1") +
                             "<c r=\"C1\"><f>1+1</f></c></row>";
    // B2 has an empty value and counts as lacking a result. D2 is typed as a string, so its empty
    // value is a real result and is not reported. C2 has no value either, yet the message expected
    // below names c1 and b2 alone. The references mix upper and lower case, and the message gives
    // them in lower case.
    const QByteArray data = "<row r=\"2\">" + InlineCell("x", "a2") +
                            "<c r=\"B2\"><f>A2</f><v></v></c><c r=\"C2\"><f>B2</f></c>"
                            "<c r=\"D2\" t=\"str\"><f>\"\"</f><v></v></c></row>";
    const QString path = dir_.filePath(QStringLiteral("formulas.xlsx"));
    QVERIFY(WriteZip(path, WorkbookParts(title + data)));
    LayerTable table;
    SchemeExchange exchange(chooser_, messages_);
    exchange.ImportSchemeWorkbook(table, path);
    // The row survives with the one text that was stored; the formula cells are empty, as in a row
    // built from "x" alone.
    QCOMPARE(table.Rows(), QVector<LayerRow>{RowOfCells({"x"})});
    QCOMPARE(messages_.Messages(),
             (QVector<RecordedMessage>{
                 {"从文件" + path +
                      "导入了1行数据\n\nThe formulas of the cells c1, b2 were saved "
                      "without their results (as some programs write them) and were "
                      "read as empty text.",
                  "成功了..."}}));
  }

  // A main image that names a file here: the workbook is proposed beside it.
  void ExportProposesTheMainImagesFolder() {
    const QString main = dir_.filePath(QStringLiteral("photo.jpg"));
    // The content is not an image, as it is the existing file that decides the proposed folder.
    // Compare ExportProposesFileName, where no such file exists and the desktop is proposed.
    WriteFile(main, "a photo");
    LayerTable table;
    SchemeExchange exchange(chooser_, messages_);
    exchange.ExportSchemeWorkbook(table, main);
    QCOMPARE(chooser_.requests.front().file_name, QStringLiteral("photo.zorv"));
    QCOMPARE(chooser_.requests.front().directory, dir_.path());
  }

  // "导入方案" reads a layer JSON file too; one that is no layer list keeps the table.
  void ImportReadsLayerJsonFiles() {
    LayerTable table;
    table.ReplaceRows(ThreeLayers());
    const QString json = dir_.filePath(QStringLiteral("layers.json"));
    // The file starts with a UTF-8 byte order mark, which the reader has to skip. Dropping the
    // first layer makes the imported list differ from the one already in the table.
    WriteFile(json, "\xEF\xBB\xBF" + LayerJsonText(ThreeLayers().mid(1)).toUtf8());
    const QString broken = dir_.filePath(QStringLiteral("broken.json"));
    WriteFile(broken, "{\"PicCfg\":");
    // The answers are used in order: the first dialog returns the broken file, the second the good
    // one.
    chooser_.answers = {broken, json};
    SchemeExchange exchange(chooser_, messages_);
    exchange.ImportByDialog(table);
    QCOMPARE(table.Rows(), ThreeLayers());
    QCOMPARE(messages_.Messages().size(), 1);
    QCOMPARE(messages_.Messages().front().title, QStringLiteral("出错了"));
    exchange.ImportByDialog(table);
    // The rows are compared as JSON text because it leaves out the number cell. The layers were
    // numbered "2" and "7" and come back as "1" and "2".
    QCOMPARE(LayerJsonText(table.Rows()), LayerJsonText(ThreeLayers().mid(1)));
    QCOMPARE(messages_.Messages().last().title, QStringLiteral("成功了..."));
  }

  // The dialog keeps what the last use set: the export's proposal and folder, a confirmed path.
  void DialogKeepsItsState() {
    LayerTable table;
    table.ReplaceRows(ThreeLayers());
    SchemeExchange exchange(chooser_, messages_);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);

    exchange.ImportByDialog(table);                                             // cancelled
    exchange.ExportSchemeWorkbook(table, QStringLiteral("C:\\pics\\cat.png"));  // cancelled
    exchange.ImportByDialog(table);                                             // cancelled
    const QString exported = dir_.filePath(QStringLiteral("kept.zorv"));
    chooser_.answer = exported;
    exchange.ExportSchemeWorkbook(table, QStringLiteral("C:\\pics\\cat.png"));
    // The answer stays in force until it is reset, and an unset answer means cancel.
    chooser_.answer.reset();
    exchange.ImportByDialog(table);  // cancelled

    const auto& requests = chooser_.requests;
    QCOMPARE(requests.size(), 5);
    QCOMPARE(requests[0].kind, FileDialogRequest::Kind::kOpen);
    QVERIFY(requests[0].filter.contains(QStringLiteral("*.zorv *.json")));
    // On first use nothing has been set yet, so the dialog is given neither a name nor a folder.
    QVERIFY(requests[0].file_name.isEmpty() && requests[0].directory.isEmpty());
    QCOMPARE(requests[2].kind, FileDialogRequest::Kind::kOpen);
    // Even a cancelled export leaves its proposal behind for the import that follows.
    QCOMPARE(requests[2].file_name, QStringLiteral("cat.zorv"));
    QCOMPARE(requests[2].directory, desktop);
    QCOMPARE(requests[3].file_name, QStringLiteral("cat.zorv"));  // proposed again
    // After a confirmed export the full chosen path is kept as the name, while the folder is still
    // the one last proposed.
    QCOMPARE(requests[4].file_name, exported);
    QCOMPARE(requests[4].directory, desktop);
    QCOMPARE(table.Rows(), ThreeLayers());  // cancels changed nothing
    // The single message is from the export that went through; the four cancelled dialogs add
    // none.
    QCOMPARE(messages_.Messages().size(), 1);
  }

  // Builds each refused file once, next to the row that names it. The kinds tell broken content
  // (kMalformed) from content beyond a limit (kTooLarge), and the size cases are arranged so that
  // just the intended limit is hit.
  void RefusedFileKeepsTable_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<FailureKind>("kind");  // of the file's read (none for a drop of several)
    const auto file = [this](const char* name) { return dir_.filePath(QString::fromUtf8(name)); };
    QTest::newRow("missing") << file("missing.zorv") << "the file does not exist"
                             << FailureKind::kNoSuchFile;
    // The names are joined with line breaks, which the test splits into a list again. Neither file
    // exists, so the count must be refused before anything is read.
    QTest::newRow("several dropped") << file("a.zorv") + "\r\n" + file("b.zorv") + "\r\n"
                                     << "Several files were dropped" << FailureKind::kBadPath;
    QTest::newRow("folder") << dir_.path() << "folder" << FailureKind::kBadPath;

    WriteFile(file("text.zorv"), "No.\tType\r\n1\tTxt\r\n");
    QTest::newRow("not a zip") << file("text.zorv") << "not an .xlsx workbook"
                               << FailureKind::kMalformed;

    QVERIFY(WriteSchemeWorkbook(ThreeLayers(), file("whole.zorv")));
    QFile whole(file("whole.zorv"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    // A zip archive keeps its directory of entries at the end, so the first half alone cannot be
    // opened as one.
    WriteFile(file("truncated.zorv"), whole.read(whole.size() / 2));
    QTest::newRow("truncated zip")
        << file("truncated.zorv") << "not an .xlsx workbook" << FailureKind::kMalformed;

    // Eight leading bytes and 504 zeros make 512 bytes. The reader is expected to recognise the
    // old format from them and say what to do, not just reject the file.
    WriteFile(file("old.zorv"),
              QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
    QTest::newRow("old binary workbook")
        << file("old.zorv") << "this file is an old binary workbook: save it as .xlsx"
        << FailureKind::kMalformed;

    WriteZip(file("no_workbook.zip"), {{"readme.txt", "not a workbook"}});
    QTest::newRow("zip without workbook")
        << file("no_workbook.zip") << "holds no workbook" << FailureKind::kMalformed;

    const QByteArray title = InlineRow("1", "T");
    // This DTD declares nothing, so its mere presence has to be enough for the refusal.
    WriteZip(file("dtd_sheet.xlsx"),
             WorkbookParts("<?xml version=\"1.0\"?><!DOCTYPE worksheet><worksheet><sheetData>" +
                           title + "</sheetData></worksheet>"));
    QTest::newRow("DTD in the sheet")
        << file("dtd_sheet.xlsx") << "declares a DTD" << FailureKind::kMalformed;

    // The entity b expands to 8 times 10, or 80 characters. That is far below any size limit
    // tested here, so it is the declaration that must be refused.
    WriteZip(file("entities.xlsx"),
             WorkbookParts(title,
                           "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a "
                           "\"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                           "<sst><si><t>&b;</t></si></sst>"));
    QTest::newRow("entities in shared strings")
        << file("entities.xlsx") << "declares a DTD" << FailureKind::kMalformed;

    QVector<ZipPart> dtd_relationships = WorkbookParts(title);
    // The code relies on the order in which WorkbookParts returns its parts: the relationships
    // come first, then the workbook, the shared strings and, last, the sheet.
    dtd_relationships[0].bytes.replace("<Relationships",
                                       "<!DOCTYPE r [<!ENTITY e \"x\">]><Relationships");
    WriteZip(file("dtd_rels.xlsx"), dtd_relationships);
    QTest::newRow("DTD in the relationships")
        << file("dtd_rels.xlsx") << "declares a DTD" << FailureKind::kMalformed;

    // Five MiB of one repeated letter pack to far less than a hundredth of their size, while
    // staying well below the 64 MB limit.
    WriteZip(file("ratio.xlsx"), WorkbookParts(InlineRow("1", QByteArray(5 << 20, 'a'))));
    QTest::newRow("inflates over 100 times")
        << file("ratio.xlsx") << "100 times" << FailureKind::kTooLarge;

    // The text alone is 67,108,865 bytes, one more than 64 MiB.
    QVector<ZipPart> huge =
        WorkbookParts(title, "<si><t>" + QByteArray((64 << 20) + 1, 'a') + "</t></si>");
    // Stored without compression, the part unpacks to its own size, so the limit of 100 times
    // cannot trigger first.
    huge[2].stored = true;
    WriteZip(file("huge.xlsx"), huge);
    QTest::newRow("shared strings beyond 64 MB")
        << file("huge.xlsx") << "xl/sharedStrings.xml of the file unpacks beyond 64 MB"
        << FailureKind::kTooLarge;

    // Another program's sheet of more data rows than a layer list holds.
    QByteArray many = title;
    // Row 1 is the title, so rows 2 to kMaxLayerRows + 2 are kMaxLayerRows + 1 data rows, one more
    // than allowed.
    for (int row = 2; row <= kMaxLayerRows + 2; ++row)
      many += InlineRow(QByteArray::number(row), "x");
    QVector<ZipPart> too_many = WorkbookParts(many);
    // Repeated rows would compress very well; storing them keeps the ratio limit out of this case.
    too_many.back().stored = true;
    WriteZip(file("too_many.xlsx"), too_many);
    QTest::newRow("more rows than a layer list holds")
        << file("too_many.xlsx") << "more than the 100000 rows a layer list holds"
        << FailureKind::kTooLarge;

    QVector<ZipPart> stored = WorkbookParts(title + InlineRow("2", "CHECKSUM"));
    // An uncompressed part keeps its text readable in the archive, so the replacement below can
    // find it.
    stored.back().stored = true;
    WriteZip(file("crc.xlsx"), stored);
    QFile crc(file("crc.xlsx"));
    QVERIFY(crc.open(QIODevice::ReadOnly));
    // The new word has the same length, so sizes and offsets in the archive still agree and just
    // the checksum does not. The old content is read into memory before WriteFile empties the
    // file.
    WriteFile(file("crc.xlsx"), crc.readAll().replace("CHECKSUM", "CHECKSUN"));
    QTest::newRow("damaged part") << file("crc.xlsx") << "damaged (part xl/worksheets/sheet1.xml)"
                                  << FailureKind::kMalformed;

    // The row is closed while its cell is still open, so the XML is not well formed although the
    // archive is intact.
    WriteZip(file("malformed.xlsx"), WorkbookParts(title + "<row><c><v>1</row>"));
    QTest::newRow("malformed sheet")
        << file("malformed.xlsx") << "damaged" << FailureKind::kMalformed;

    // The row numbers run 1, 2, 3, 2; going back to 2 is what must be refused.
    WriteZip(file("order.xlsx"), WorkbookParts(title + InlineRow("2", "a") + InlineRow("3", "b") +
                                               InlineRow("2", "c")));
    QTest::newRow("rows out of order")
        << file("order.xlsx") << "out of order" << FailureKind::kMalformed;

    QVector<ZipPart> no_sheet = WorkbookParts(title);
    // The workbook now refers to a relationship that does not exist, so its sheet cannot be
    // located.
    no_sheet[1].bytes.replace("r:id=\"rId1\"", "r:id=\"rId9\"");
    WriteZip(file("no_sheet.xlsx"), no_sheet);
    QTest::newRow("first sheet missing")
        << file("no_sheet.xlsx") << "first sheet is missing" << FailureKind::kMalformed;
  }
  void RefusedFileKeepsTable() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QFETCH(FailureKind, kind);
    // The row with several files has no single path to read, so its kind is not checked. For the
    // others the reader is called directly, since the message shown to the user carries no kind.
    if (!path.contains(QStringLiteral("\r\n"))) {
      const Result<QVector<LayerRow>> read = ReadSchemeWorkbook(path);
      QVERIFY(!read);
      QCOMPARE(read.Why().kind, kind);
    }
    LayerTable table;
    table.ReplaceRows(ThreeLayers());
    SchemeExchange exchange(chooser_, messages_);
    // Through the list's drop entry: a drop carries its files as a list.
    exchange.ImportDroppedWorkbooks(table, path.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    QCOMPARE(table.Rows(), ThreeLayers());
    QCOMPARE(messages_.Messages().size(), 1);
    const RecordedMessage& message = messages_.Messages().front();
    QCOMPARE(message.title, QStringLiteral("出错了"));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    // The message must also tell the user that the list was kept, as the comparison of the table
    // above confirms.
    QVERIFY(message.text.contains(QStringLiteral("The layer list is unchanged.")));
  }

 private:
  // One folder serves the whole run, shared by data functions and tests, and is removed along with
  // the test object.
  QTemporaryDir dir_;
  FakeFileChooser chooser_;
  RecordingMessageSink messages_;
};

QTEST_MAIN(SchemeExchangeTest)
#include "scheme_exchange_test.moc"
