#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

/// What a reader needs of a workbook file to read its first sheet.
struct XlsxFirstSheet {
  QString sheet_part;  ///< the part's name in the container, for messages
  QByteArray sheet_xml;
  QVector<QString> shared_strings;  ///< decoded texts, by index
};

/// Opens the workbook file at `path` (an .xlsx container), follows the package and workbook
/// relationships to the first sheet and reads it with the shared strings. Nothing, with a reason
/// in `error`, when the file is missing, not a workbook (an old binary .xls included), damaged,
/// holds a DTD or breaks the size limits of ZipArchive.
std::optional<XlsxFirstSheet> ReadXlsxFirstSheet(const QString& path, QString* error);
