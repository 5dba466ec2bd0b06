#include "exchange/xlsx_sheet_reader.h"

#include <QXmlStreamReader>
#include <optional>

#include "exchange/xlsx_text.h"
#include "exchange/xlsx_xml.h"

namespace {

constexpr int kLastSheetRow = 1048576;

// The 1-based column of a cell reference such as "B7" or "aa3"; 0 when it names none.
int ColumnOfReference(QStringView reference) {
  int column = 0;
  for (const QChar c : reference) {
    const char16_t letter = c.toUpper().unicode();
    if (letter < u'A' || letter > u'Z') break;
    column = column * 26 + (letter - u'A' + 1);
    if (column > 16384) return 16385;  // beyond any sheet; only a to z matter
  }
  return column;
}

// Reads the `c` element the reader stands on, up to its end, as the text a cell shows.
QString ReadCellText(QXmlStreamReader& reader, const QVector<QString>& shared_strings) {
  const QString type = reader.attributes().value(QLatin1String("t")).toString();
  QString stored;
  std::optional<QString> inline_text;
  while (reader.readNextStartElement()) {
    if (reader.name() == u"v") {
      stored = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (reader.name() == u"is") {
      inline_text = ReadRichText(reader);
    } else {
      reader.skipCurrentElement();  // the formula, extensions
    }
  }
  if (type == u"inlineStr" || (inline_text && stored.isEmpty())) return inline_text.value_or("");
  if (type == u"s") {
    bool ok = false;
    const int index = stored.trimmed().toInt(&ok);
    return ok && index >= 0 && index < shared_strings.size() ? shared_strings[index] : QString();
  }
  if (type == u"str") return DecodeXlsxText(stored);
  if (type == u"b") {
    if (stored.trimmed() == u"1") return QStringLiteral("TRUE");
    if (stored.trimmed() == u"0") return QStringLiteral("FALSE");
    return stored;
  }
  if (type == u"e" || type == u"d") return stored;
  return stored.isEmpty() ? QString() : FormatGeneralNumber(stored);
}

// Reads the `row` element the reader stands on, up to its end.
QVector<QString> ReadRowCells(QXmlStreamReader& reader, const QVector<QString>& shared_strings) {
  QVector<QString> cells;
  int column = 0;
  while (reader.readNextStartElement()) {
    if (reader.name() != u"c") {
      reader.skipCurrentElement();
      continue;
    }
    const int referenced = ColumnOfReference(reader.attributes().value(QLatin1String("r")));
    column = referenced > 0 ? referenced : column + 1;
    const QString text = ReadCellText(reader, shared_strings);
    if (column <= kSheetColumnLimit && !text.isEmpty()) {
      if (cells.size() < column) cells.resize(column);
      cells[column - 1] = text;
    }
  }
  return cells;
}

}  // namespace

bool ReadSheetRows(const XlsxFirstSheet& sheet, const SheetRowVisitor& visit, QString* error) {
  QXmlStreamReader reader(sheet.sheet_xml);
  if (!EnterRootElement(reader, sheet.sheet_part, error)) return false;
  int row = 0;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"row") continue;
    bool numbered = false;
    const int number = reader.attributes().value(QLatin1String("r")).toInt(&numbered);
    row = numbered ? number : row + (row < kLastSheetRow ? 1 : 0);
    const QVector<QString> cells = ReadRowCells(reader, sheet.shared_strings);
    if (reader.hasError()) break;
    if (!visit(row, cells)) return true;
  }
  if (reader.hasError()) {
    if (error) *error = XmlFailure(reader, sheet.sheet_part);
    return false;
  }
  return true;
}
