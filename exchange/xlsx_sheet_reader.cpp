// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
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
    if (column > 16384) return 16385;  // beyond any sheet; only the first columns matter
  }
  return column;
}

struct CellText {
  QString text;
  bool result_unsaved = false;  ///< a formula without a stored result
};

// Reads the `c` element the reader stands on, up to its end, as the text a cell shows.
CellText ReadCellText(QXmlStreamReader& reader, const QVector<QString>& shared_strings) {
  const QString type = reader.attributes().value(QLatin1String("t")).toString();
  QString stored;
  std::optional<QString> inline_text;
  bool has_formula = false;
  while (reader.readNextStartElement()) {
    if (reader.name() == u"v") {
      stored = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (reader.name() == u"is") {
      inline_text = ReadRichText(reader);
    } else {
      has_formula = has_formula || reader.name() == u"f";
      reader.skipCurrentElement();  // the formula, extensions
    }
  }
  // An empty stored value is a result only for a formula of text ("str"): an empty string.
  if (has_formula && stored.isEmpty() && !inline_text && type != u"str") return {{}, true};
  if (type == u"inlineStr" || (inline_text && stored.isEmpty())) {
    return {inline_text.value_or("")};
  }
  if (type == u"s") {
    bool ok = false;
    const int index = stored.trimmed().toInt(&ok);
    return {ok && index >= 0 && index < shared_strings.size() ? shared_strings[index] : QString()};
  }
  if (type == u"str") return {DecodeXlsxText(stored)};
  if (type == u"b") {
    if (stored.trimmed() == u"1") return {QStringLiteral("TRUE")};
    if (stored.trimmed() == u"0") return {QStringLiteral("FALSE")};
    return {stored};
  }
  if (type == u"e" || type == u"d") return {stored};
  return {stored.isEmpty() ? QString() : FormatGeneralNumber(stored)};
}

// Reads the `row` element the reader stands on, up to its end, into `row`.
void ReadRowCells(QXmlStreamReader& reader, const QVector<QString>& shared_strings, SheetRow& row) {
  int column = 0;
  while (reader.readNextStartElement()) {
    if (reader.name() != u"c") {
      reader.skipCurrentElement();
      continue;
    }
    const int referenced = ColumnOfReference(reader.attributes().value(QLatin1String("r")));
    column = referenced > 0 ? referenced : column + 1;
    const CellText cell = ReadCellText(reader, shared_strings);
    if (column > kSheetColumnLimit) continue;
    if (cell.result_unsaved) row.unsaved_results |= quint64{1} << (column - 1);
    if (!cell.text.isEmpty()) {
      if (row.cells.size() < column) row.cells.resize(column);
      row.cells[column - 1] = cell.text;
    }
  }
}

}  // namespace

Result<void> ReadSheetRows(const XlsxFirstSheet& sheet, const ZipLimits& limits,
                           const SheetRowVisitor& visit) {
  Result<std::unique_ptr<ZipPartStream>> opened = sheet.archive.OpenPart(sheet.sheet_part, limits);
  if (!opened) return opened.Why();
  const std::unique_ptr<ZipPartStream> stream = std::move(*opened);
  QXmlStreamReader reader(stream.get());
  const Result<void> root = EnterRootElement(reader, sheet.sheet_part);
  bool stopped = !root;
  int row = 0;
  while (!stopped && !reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != u"row") continue;
    bool numbered = false;
    const int number = reader.attributes().value(QLatin1String("r")).toInt(&numbered);
    row = numbered ? number : row + (row < kLastSheetRow ? 1 : 0);
    SheetRow read{row, {}, 0};
    ReadRowCells(reader, sheet.shared_strings, read);
    if (reader.hasError()) break;
    stopped = !visit(read);
  }
  if (stopped && root) {
    char rest[64 * 1024];
    while (stream->read(rest, sizeof rest) > 0) {
    }
  }
  // A damaged or oversized part stops the XML reader too; the part's own reason comes first.
  if (stream->Why()) return *stream->Why();
  if (!root) return root.Why();
  if (reader.hasError()) return XmlFailure(reader, sheet.sheet_part);
  return {};
}
