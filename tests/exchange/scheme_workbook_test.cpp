// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/scheme_workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "document/layer_table.h"
#include "exchange/xlsx_writer.h"
#include "exchange/zip_archive.h"
#include "failure_text.h"
#include "layer_rows.h"
#include "zip_builder.h"

namespace {

using Rows = QVector<LayerRow>;
using Grid = QVector<QStringList>;

// The titles "T1", "T2" and so on are not blank, and a blank title would end the titled columns.
// The count passed in is therefore the number of titled columns the reader meets.
QStringList Titles(int count) {
  QStringList titles;
  for (int i = 0; i < count; ++i) titles << QStringLiteral("T%1").arg(i + 1);
  return titles;
}

// Each text is its own column number, so a comparison shows which columns were kept: Numbered(7)
// under 5 titles has to come back as "1" to "5".
QStringList Numbered(int count) {
  QStringList texts;
  for (int i = 0; i < count; ++i) texts << QString::number(i + 1);
  return texts;
}

// An empty reference leaves out the r attribute altogether, which is how the tests make cells that
// are placed by their order in the row. The text goes into the XML as it is, so a caller has to
// pass markup characters already escaped.
QByteArray InlineCell(const QByteArray& reference, const QByteArray& text) {
  const QByteArray r = reference.isEmpty() ? QByteArray() : " r=\"" + reference + "\"";
  return "<c" + r + " t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

}  // namespace

// Readable failures: rows print as their cells, with line breaks and tabs shown.
char* toString(const QVector<LayerRow>& rows) {
  QStringList lines;
  for (const LayerRow& row : rows) {
    lines.append(QStringList(row.cells.begin(), row.cells.end()).join(QStringLiteral(" | ")));
  }
  QString text = lines.join(u'\n');
  // "\n" stays as it is because it also separates the rows here; replacing it would run the whole
  // table into one line.
  text.replace(u'\r', QStringLiteral("\\r")).replace(u'\t', QStringLiteral("\\t"));
  // Qt Test frees the text with delete[] after printing it, so it has to be a copy made by
  // qstrdup, not a pointer into the local byte array.
  return qstrdup(text.toUtf8().constData());
}

// Tests the export and import of a layer list against each other and against sheets built by hand.
// Qt Test runs a function named with the suffix _data first and then calls the test of the same
// name once per row it added. Round trips go through WriteSchemeWorkbook and ReadSchemeWorkbook;
// where the titles or the XML matter, the workbook comes from WriteTextWorkbook or WriteZip
// instead, so that the reader meets input the scheme writer would not produce.
class SchemeWorkbookTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and each of its data rows; a failure here skips
  // that run, so no test works with an unusable folder.
  void init() { QVERIFY(dir_.isValid()); }

  void RoundTripsEveryCellText_data() {
    QTest::addColumn<Rows>("rows");
    // The text is exactly at the limit: 32,766 wide characters and one underscore make 32,767. It
    // takes 98,299 bytes in UTF-8, so the row also shows that the limit counts characters, not
    // bytes. The trailing underscore starts no escape and must not be lengthened into one.
    const QString long_text = QString(kMaxCellTextLength - 1, u'长') + QStringLiteral("_");
    QTest::newRow("layers") << Rows{
        RowOfCells({"1", "Txt", "10", "20", "12", "255", "0", "5", "微软雅黑", "示例文字", "255",
                    "Null", "Null"}),
        RowOfCells({"2", "Pic", "0", "0", "Null", "Null", "Null", "Null", "logo.png",
                    "C:\\pics\\logo.png", "Null", "100", "0"})};
    // These texts change easily on the way through a workbook: "0010", "1E+20" and "TRUE" must not
    // turn into values, nor "=1+1" into a formula. "_x0041_" would come back as "A" if its
    // underscore were not escaped, and XML parsing would reduce "\r\n" to "\n". The null QString
    // at the end compares equal to the empty text that is read back.
    QTest::newRow("awkward texts") << Rows{
        RowOfCells({"0010", "1-2", "\"quoted\" 'single'", "&<>", "a\r\nb", "tab\there", "_x0041_",
                    "_x005F_", "  lead and trail  ", "", "=1+1", "1E+20", "TRUE"}),
        RowOfCells({"", "Null", "　全角", "\x01\x1f", "line\nbreak", "😀", "x_x000D_y", "'0010", "@",
                    "-0", "1/2", "#DIV/0!", QString()})};
    QTest::newRow("longest cell") << Rows{RowOfCells({long_text})};
  }
  void RoundTripsEveryCellText() {
    QFETCH(Rows, rows);
    const QString path = dir_.filePath(QStringLiteral("round.zorv"));
    const Result<void> written = WriteSchemeWorkbook(rows, path);
    QVERIFY2(written, qPrintable(FailureText(written)));
    const auto read = ReadSchemeWorkbook(path);
    // QVERIFY2 leaves the function on failure, so the result is dereferenced below only when it
    // holds rows.
    QVERIFY2(read, qPrintable(FailureText(read)));
    QCOMPARE(*read, rows);
  }

  // Titles in row 1, one row per layer, each cell a text cell of the number format "@".
  void WritesTitlesAndTextCells() {
    const QString path = dir_.filePath(QStringLiteral("cells.zorv"));
    // The second layer fills one cell of 13, which shows how the empty cells of a short row are
    // written.
    QVERIFY(WriteSchemeWorkbook({RowOfCells(Numbered(13)), RowOfCells({"0010"})}, path));
    auto zip = ZipArchive::Open(path);
    QVERIFY(zip);
    const QString sheet = QString::fromUtf8(*zip->ReadPart("xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(*zip->ReadPart("xl/sharedStrings.xml"));
    const QString styles = QString::fromUtf8(*zip->ReadPart("xl/styles.xml"));
    QCOMPARE(sheet.count(QStringLiteral("<row ")), 3);
    const qsizetype cells = sheet.count(QStringLiteral("<c "));
    // One title row and two layer rows of 13 cells each: the 12 empty cells of the last row are
    // written too, so that they also carry the text format.
    QCOMPARE(cells, 13 + 13 + 13);
    // Equal counts mean that no cell lies outside A1 to M3 or lacks style 1.
    QCOMPARE(sheet.count(QRegularExpression(QStringLiteral("<c r=\"[A-M][1-3]\" s=\"1\""))), cells);
    QCOMPARE(sheet.count(QStringLiteral("t=\"s\"")), 13 + 13 + 1);  // the rest are empty
    // The value of a t="s" cell is an index into the shared strings, counted from 0; the first
    // title is the first string stored.
    QVERIFY(sheet.contains(QStringLiteral("<c r=\"A1\" s=\"1\" t=\"s\"><v>0</v>")));
    QVERIFY(strings.startsWith(QStringLiteral("<?xml")));
    QVERIFY(strings.contains(QStringLiteral("<si><t>No.</t></si>")));
    QVERIFY(strings.contains(QStringLiteral("<si><t>P-Rotate</t></si>")));
    // The s="1" of the cells is an index from 0 into cellXfs, so the second xf is the one that
    // counts. 49 is the built-in number format "@", text.
    QVERIFY(styles.contains(QRegularExpression(
        QStringLiteral("<cellXfs count=\"2\"><xf [^>]*/><xf numFmtId=\"49\" "))));
  }

  // Without layers not even the titles are written, and reading such a sheet gives an empty list,
  // not a failure.
  void EmptyTableWritesNoCells() {
    const QString path = dir_.filePath(QStringLiteral("empty.zorv"));
    QVERIFY(WriteSchemeWorkbook({}, path));
    auto zip = ZipArchive::Open(path);
    QVERIFY(zip);
    const QByteArray sheet = *zip->ReadPart("xl/worksheets/sheet1.xml");
    QVERIFY(!sheet.contains("<c "));
    QCOMPARE(ReadSchemeWorkbook(path)->size(), 0);
  }

  void RefusesTooLongCell_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // One character over the limit: 32,767 + 1 = 32,768, the number the message has to name.
    QTest::newRow("too long") << QString(kMaxCellTextLength + 1, u'x') << "holds 32768 characters";
    // The library that writes the workbook counts the escaped text against the limit.
    QTest::newRow("too long once escaped") << QString(kMaxCellTextLength - 2, u'x') + "\r\n"
                                           << "once its special characters";
  }
  void RefusesTooLongCell() {
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const QString path = dir_.filePath(QStringLiteral("long.zorv"));
    // A good file is put at the same path first, so the checks at the end can tell a refused
    // export from one that damaged what was there.
    QVERIFY(WriteSchemeWorkbook({RowOfCells({"kept"})}, path));
    // The long text is the tenth cell of the second layer. Row 1 holds the titles, so that layer
    // is sheet row 3 and the message must name j3.
    const Rows rows{RowOfCells({"1"}), RowOfCells({"2", "Txt", "", "", "", "", "", "", "", text})};
    const Result<void> written = WriteSchemeWorkbook(rows, path);
    QVERIFY(!written);
    QCOMPARE(written.Why().kind, FailureKind::kTooLarge);
    const QString error = written.Why().detail;
    QVERIFY2(error.contains(QStringLiteral("j3")) && error.contains(QStringLiteral("32,767")) &&
                 error.contains(reason),
             qPrintable(error));
    QCOMPARE(*ReadSchemeWorkbook(path),
             Rows{RowOfCells({"kept"})});  // the earlier file stays whole
    // The wildcards on both sides and QDir::Hidden also catch a draft left beside the file under a
    // longer or a dotted name.
    QCOMPARE(
        QDir(dir_.path()).entryList({QStringLiteral("*long.zorv*")}, QDir::Files | QDir::Hidden),
        QStringList{"long.zorv"});
  }

  // Whatever the export writes, the import reads back: a sheet of the most rows a list holds
  // stays under the sheet part's limit (measured on fewer rows, every cell a text of its own, with
  // room for the longer cell references and string indices of the last rows); one row more is
  // refused before anything is written.
  void SheetLimitHoldsTheMostRows() {
    constexpr int kRows = 2000;
    Rows rows;
    for (int i = 1; i <= kRows; ++i) {
      QStringList cells;
      // The row and column numbers make each text different, "1.0" to "2000.12", so equal texts
      // cannot share a string and keep the indices short.
      for (int c = 0; c < kLayerColumnCount; ++c) cells << QStringLiteral("%1.%2").arg(i).arg(c);
      rows.append(RowOfCells(cells));
    }
    const QString path = dir_.filePath(QStringLiteral("most.zorv"));
    const Result<void> written = WriteSchemeWorkbook(rows, path);
    QVERIFY2(written, qPrintable(FailureText(written)));
    QCOMPARE(ReadSchemeWorkbook(path)->size(), kRows);
    auto zip = ZipArchive::Open(path);
    QVERIFY(zip);
    // The part holds the title row as well, hence kRows + 1. Dividing the whole part also spreads
    // its fixed XML over the rows.
    const qint64 row_bytes = zip->ReadPart("xl/worksheets/sheet1.xml")->size() / (kRows + 1);
    // Each cell holds two growing numbers, the row in its reference and its string index. Rows go
    // from at most 4 digits here to 6, and indices from 5 to 7, as 100,000 rows of 13 texts make
    // 1,300,000 strings. That gives 13 * 2 * 3 = 78 spare bytes per row.
    constexpr int kLongerNumbers = kLayerColumnCount * 2 * 3;  // 3 more digits, twice per cell
    QVERIFY((row_bytes + kLongerNumbers) * (kMaxLayerRows + 1) <= SchemeSheetPartLimit());

    // Short one-cell rows keep the texts far below the other limits, so the row count alone can
    // cause the refusal.
    Rows too_many(kMaxLayerRows + 1, RowOfCells({"1"}));
    const Result<void> refused = WriteSchemeWorkbook(too_many, path);
    QVERIFY(!refused);
    QCOMPARE(refused.Why().detail, QStringLiteral("the layer list holds 100001 rows, more than the "
                                                  "100000 a scheme workbook holds"));
    QCOMPARE(ReadSchemeWorkbook(path)->size(), kRows);  // the earlier file stays whole
  }

  // The import reads the shared strings whole under a limit; texts beyond it are refused on
  // export instead of written into a workbook that would not read back.
  void RefusesTextsBeyondTheSharedStrings() {
    const QString path = dir_.filePath(QStringLiteral("texts.zorv"));
    QVERIFY(WriteSchemeWorkbook({RowOfCells({"kept"})}, path));
    Rows rows;
    // 30,000 characters stay below the 32,767 of a single cell, so the refusal has to come from
    // the total.
    const QString text(30000, u'长');  // 90 KB in UTF-8
    // 750 texts of 90,000 bytes make 67,500,000, just over 64 MB (67,108,864). The number added to
    // each text keeps them distinct; equal texts would be stored once and fit easily.
    for (int i = 0; i < 750; ++i)
      rows.append(RowOfCells({QString::number(i), "Txt", text + QString::number(i)}));
    const Result<void> refused = WriteSchemeWorkbook(rows, path);
    QVERIFY(!refused);
    QCOMPARE(refused.Why().detail, QStringLiteral("the texts of the layer list take more than the "
                                                  "64 MB a scheme workbook holds"));
    QCOMPARE(*ReadSchemeWorkbook(path), Rows{RowOfCells({"kept"})});
  }

  // A workbook is written as every file is (the atomic writer): through a symbolic link the
  // link stays and its target gets the workbook, and no draft is left beside them.
  void WritesAsEveryFileIsWritten() {
    // A folder of its own lets the test compare the complete listing; dir_ also holds the files of
    // other tests.
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.zorv"));
    const QString link = dir.filePath(QStringLiteral("link.zorv"));
    QVERIFY(WriteSchemeWorkbook({RowOfCells({"old"})}, target));
    QVERIFY(QFile::link(target, link));
    QVERIFY(WriteSchemeWorkbook({RowOfCells({"new"})}, link));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(*ReadSchemeWorkbook(target), Rows{RowOfCells({"new"})});
    // The list comes sorted by name, so the link stands before its target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({QStringLiteral("link.zorv"), QStringLiteral("target.zorv")}));
  }

  void ReportsFailedWrite() {
    // The writer does not create folders: a path below a folder that is not there fails with
    // kNoSuchFile, while a path that is itself a folder fails with kBadPath.
    const Result<void> no_folder =
        WriteSchemeWorkbook({RowOfCells({"1"})}, dir_.filePath("missing/folder/x.zorv"));
    QVERIFY(!no_folder);
    QVERIFY2(no_folder.Why().detail.contains(QStringLiteral("does not exist")),
             qPrintable(no_folder.Why().detail));
    QCOMPARE(no_folder.Why().kind, FailureKind::kNoSuchFile);
    const Result<void> a_folder = WriteSchemeWorkbook({RowOfCells({"1"})}, dir_.path());
    QVERIFY(!a_folder);
    QVERIFY2(a_folder.Why().detail.contains(QStringLiteral("folder")),
             qPrintable(a_folder.Why().detail));
    QCOMPARE(a_folder.Why().kind, FailureKind::kBadPath);
  }

  // The first list of each grid is the title row. Titles count from A1 up to the first blank one,
  // and the layers below are read until a row is blank in the titled columns.
  void AppliesSheetRules_data() {
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<Rows>("rows");
    const QStringList titles = Titles(13);
    QTest::newRow("ascii spaces end the scan")
        << Grid{titles, {"1"}, {"   ", " "}, {"2"}} << Rows{RowOfCells({"1"})};
    // The full-width space U+3000 counts as blank like the ASCII space, also when both are mixed
    // with empty cells.
    QTest::newRow("full-width spaces end the scan")
        << Grid{titles, {"1"}, {"　", " 　 ", "", "　　"}, {"2"}} << Rows{RowOfCells({"1"})};
    // A tab is not blank, so its row becomes a layer; the row with a space after it ends the scan.
    QTest::newRow("tab-only row is imported")
        << Grid{titles, {"\t"}, {" "}} << Rows{RowOfCells({"\t"})};
    // The whole row decides, not its first cell: one text in the last column, M, is enough. The
    // single space of an imported row is kept as it is.
    QTest::newRow("blank first cell is imported")
        << Grid{titles, {"", "", "c"}, {" ", "", "", "", "", "", "", "", "", "", "", "", "m"}}
        << Rows{RowOfCells({"", "", "c"}),
                RowOfCells({" ", "", "", "", "", "", "", "", "", "", "", "", "m"})};
    // Cells beyond the titles are dropped: 7 cells under 5 titles give 5. With 15 titles the 13
    // columns of a layer are the bound.
    QTest::newRow("5 titles") << Grid{Titles(5), Numbered(7)} << Rows{RowOfCells(Numbered(5))};
    QTest::newRow("15 titles") << Grid{Titles(15), Numbered(15)} << Rows{RowOfCells(Numbered(13))};
    // The blank C1 ends the titles at B although D1 has one. The last row has text only in C and
    // D, so it counts as blank and adds no layer.
    QTest::newRow("blank title ends the titles")
        << Grid{{"A", "B", "  ", "D"}, {"1", "2", "3", "4"}, {"", "", "x", "y"}}
        << Rows{RowOfCells({"1", "2"})};
    QTest::newRow("blank a1") << Grid{{"", "B"}, {"1", "2"}} << Rows{};
    QTest::newRow("titles only") << Grid{titles} << Rows{};
    // Blankness is judged over up to 26 titled columns, though a layer takes 13. Text in Z
    // therefore makes its row an empty layer, while text in AA, the 27th column, leaves its row
    // blank.
    QTest::newRow("27 titles read as 26")
        << Grid{Titles(27), QStringList(25, "") << "z", QStringList(26, "") << "aa"}
        << Rows{LayerRow{}};
  }
  void AppliesSheetRules() {
    QFETCH(Grid, grid);
    QFETCH(Rows, rows);
    const QString path = dir_.filePath(QStringLiteral("rules.zorv"));
    // WriteSchemeWorkbook puts in its own titles, so the grid goes through WriteTextWorkbook,
    // where row 1 can be chosen.
    const Result<void> written = WriteTextWorkbook(grid, path);
    QVERIFY2(written, qPrintable(FailureText(written)));
    const auto read = ReadSchemeWorkbook(path);
    QVERIFY2(read, qPrintable(FailureText(read)));
    QCOMPARE(*read, rows);
  }

  void ReadsWorkbooksOfOtherPrograms_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Rows>("rows");
    // Names, in lower case, the formula cells that were saved without a result. Such a cell reads
    // as empty, and this list is how the caller learns of it.
    QTest::addColumn<QStringList>("unsaved_results");
    QTest::newRow("LibreOffice")
        << "libreoffice.xlsx"
        << Rows{RowOfCells({"1", "Txt", "10", "-20", "12.5", "255", "0", "0", "微软雅黑",
                            "示例粗 bold体", "255", "Null", "Null"}),
                RowOfCells({"0010", "Pic", "0.1", "1E+20", "0.333333333333333", "1", "ab",
                            "#DIV/0!", "line 1\nline 2", "1-2", "1234567.891", "<&> \"q\"", "N"}),
                RowOfCells({"", "", "first cell empty"})}
        << QStringList();
    QTest::newRow("openpyxl") << "openpyxl.xlsx"
                              << Rows{RowOfCells({"1", "Txt", "3.5", "TRUE", ""}),
                                      RowOfCells(
                                          {"2", "Pic", "1E-07", "FALSE", "1.23456789012346E+17"}),
                                      RowOfCells({"\t"}), RowOfCells({"", "", "xAy", "", "e"})}
                              << QStringList{"e2"};  // "=1+1", saved without its result
  }
  void ReadsWorkbooksOfOtherPrograms() {
    QFETCH(QString, file);
    QFETCH(Rows, rows);
    QFETCH(QStringList, unsaved_results);
    QStringList unsaved;
    const auto read =
        ReadSchemeWorkbook(QStringLiteral(IMAROK_TEST_DATA "/workbooks/") + file, &unsaved);
    QVERIFY2(read, qPrintable(FailureText(read)));
    QCOMPARE(*read, rows);
    QCOMPARE(unsaved, unsaved_results);
  }

  // The sheet column holds bare row elements, except in the last case, which is a whole worksheet
  // document with its own namespace prefix.
  void ReadsCellKinds_data() {
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QByteArray>("shared");
    QTest::addColumn<Rows>("rows");
    const QByteArray titles =
        "<row>" + InlineCell("", "A") + InlineCell("", "B") + InlineCell("", "C") + "</row>";
    // Without r attributes, rows and cells take their places by order. A boolean is stored as 0 or
    // 1 and reads as FALSE or TRUE.
    QTest::newRow("no references")
        << titles + "<row><c><v>1</v></c>" + InlineCell("", "b") +
               "</row><row><c t=\"b\"><v>0</v></c></row>"
        << QByteArray() << Rows{RowOfCells({"1", "b"}), RowOfCells({"FALSE"})};
    // A cell without a reference follows the one before it: after B2 comes C2, so 6.50 lands in
    // the third column and the absent A2 reads as empty. References may be in lower case. Row 3 is
    // absent, which counts as a blank row, so A4 is not reached.
    QTest::newRow("references and gaps")
        << "<row r=\"1\">" + InlineCell("A1", "A") + InlineCell("", "B") + InlineCell("c1", "C") +
               "</row><row r=\"2\"><c r=\"B2\"><v>5</v></c><c><v>6.50</v></c></row>"
               "<row r=\"4\">" +
               InlineCell("A4", "after a missing row") + "</row>"
        << QByteArray() << Rows{RowOfCells({"", "5", "6.5"})};
    // With no row 1 there are no titles, hence no columns to read and no layers.
    QTest::newRow("missing row 1")
        << "<row r=\"2\">" + InlineCell("A2", "x") + "</row>" << QByteArray() << Rows{};
    // All three titles use string 1. String 0 joins its rich text runs but leaves out the phonetic
    // reading in rPh; index 7 points past the three strings and reads as empty; string 2 has its
    // escape decoded to "\r".
    QTest::newRow("rich and phonetic shared strings")
        << QByteArray(
               "<row><c t=\"s\"><v>1</v></c><c t=\"s\"><v>1</v></c><c "
               "t=\"s\"><v>1</v></c></row><row><c t=\"s\"><v>0</v></c>"
               "<c t=\"s\"><v>7</v></c><c t=\"s\"><v>2</v></c></row>")
        << QByteArray(
               "<si><r><rPr><b/></rPr><t>漢</t></r><r><t xml:space=\"preserve\"> 字</t></r>"
               "<rPh sb=\"0\" eb=\"1\"><t>カン</t></rPh><phoneticPr fontId=\"1\"/></si>"
               "<si><t>T</t></si><si><t>a_x000D_&#10;b</t></si>")
        << Rows{RowOfCells({"漢 字", "", "a\r\nb"})};
    // Escapes are decoded run by run: one split between two runs stays as text, while the same
    // characters within a single value become "xA". A formula without a stored value reads as
    // empty, and an error cell gives its error text.
    QTest::newRow("inline runs, formulas, errors")
        << titles +
               "<row><c t=\"inlineStr\"><is><r><t>x_x00</t></r><r><t>41_</t></r></is></c>"
               "<c t=\"str\"><f>A1</f><v>x_x0041_</v></c><c t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
               "</row><row><c t=\"b\"><v>1</v></c><c><f>A1</f></c><c t=\"n\"><v>1e21</v></c></row>"
        << QByteArray()
        << Rows{RowOfCells({"x_x0041_", "xA", "#DIV/0!"}), RowOfCells({"TRUE", "", "1E+21"})};
    // Elements must be recognised by name and namespace, whatever prefix the document declares for
    // them.
    QTest::newRow("prefixed elements")
        << QByteArray(
               "<?xml version=\"1.0\"?><x:worksheet xmlns:x=\"http://schemas."
               "openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData><x:row><x:c "
               "t=\"inlineStr\"><x:is><x:t>T</x:t></x:is></x:c></x:row><x:row><x:c "
               "t=\"s\"><x:v>0</x:v></x:c></x:row></x:sheetData></x:worksheet>")
        << QByteArray("<si><t>共享</t></si>") << Rows{RowOfCells({"共享"})};
  }
  void ReadsCellKinds() {
    QFETCH(QByteArray, sheet);
    QFETCH(QByteArray, shared);
    QFETCH(Rows, rows);
    const QString path = dir_.filePath(QStringLiteral("kinds.xlsx"));
    QVERIFY(WriteZip(path, WorkbookParts(sheet, shared)));
    const auto read = ReadSchemeWorkbook(path);
    QVERIFY2(read, qPrintable(FailureText(read)));
    QCOMPARE(*read, rows);
  }

  // The first sheet is the first `sheet` of the workbook, found through its relationship, not the
  // first worksheet part of the container.
  void FollowsRelationshipsToFirstSheet() {
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray p = "http://schemas.openxmlformats.org/package/2006/relationships";
    // Builds a sheet with one title and one layer; the layer's text tells which part was read.
    auto sheet = [&](const QByteArray& text) {
      return "<worksheet xmlns=\"" + main + "\"><sheetData><row>" + InlineCell("", "T") +
             "</row><row>" + InlineCell("", text) + "</row></sheetData></worksheet>";
    };
    // The parts make each shortcut fail. The target of the workbook is absolute and has %20 for
    // the space in the part name. The sheet listed first has the id s2, under the prefix q, not r.
    // Its target "../Sheets/TWO.xml" starts from book/ and matches sheets/two.xml only without
    // regard to case. one.xml comes earlier in the container and must not be chosen.
    const QVector<ZipPart> parts{
        {"_rels/.rels", "<Relationships xmlns=\"" + p + "\"><Relationship Id=\"a\" Type=\"" + r +
                            "/officeDocument\" Target=\"/book/main%20part.xml\"/></Relationships>"},
        {"book/main part.xml", "<workbook xmlns=\"" + main + "\" xmlns:q=\"" + r +
                                   "\"><sheets><sheet name=\"Shown first\" q:id=\"s2\"/>"
                                   "<sheet name=\"Shown second\" q:id=\"s1\"/></sheets>"
                                   "</workbook>"},
        {"book/_rels/main part.xml.rels",
         "<Relationships xmlns=\"" + p + "\"><Relationship Id=\"s1\" Type=\"" + r +
             "/worksheet\" Target=\"sheets/one.xml\"/><Relationship Id=\"s2\" Type=\"" + r +
             "/worksheet\" Target=\"../Sheets/TWO.xml\"/></Relationships>"},
        {"Book/sheets/one.xml", sheet("one")},
        {"sheets/two.xml", sheet("two")},
    };
    const QString path = dir_.filePath(QStringLiteral("relationships.xlsx"));
    QVERIFY(WriteZip(path, parts));
    const auto read = ReadSchemeWorkbook(path);
    QVERIFY2(read, qPrintable(FailureText(read)));
    QCOMPARE(*read, Rows{RowOfCells({"two"})});
  }

 private:
  // Shared by the tests of this object and deleted with its files at the end. Files stay between
  // tests, so each test uses its own name in it.
  QTemporaryDir dir_;
};

QTEST_MAIN(SchemeWorkbookTest)
#include "scheme_workbook_test.moc"
