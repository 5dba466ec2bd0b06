// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "zip_builder.h"

#include <zip.h>

#include <QFile>

// Builds small spreadsheet packages in memory and writes lists of named parts to disk as zip
// archives. WorkbookParts makes the XML parts and links them by relationship ids, leaving each one
// compressed by default; WriteZip then takes that list, or any other, and adds the entries in list
// order. The two share no state, so a caller can alter, drop or add parts between the calls.
bool WriteZip(const QString& path, const QVector<ZipPart>& parts) {
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipPart& part : parts) {
    const zip_fileinfo info{};
    // The && chain stops at the first failure, and since ok stays false, later parts are skipped
    // while the loop runs out.
    ok = ok &&
         zipOpenNewFileInZip64(zip, part.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                               nullptr, part.stored ? 0 : Z_DEFLATED,
                               part.stored ? 0 : Z_BEST_COMPRESSION, 1) == ZIP_OK &&
         zipWriteInFileInZip(zip, part.bytes.constData(),
                             static_cast<unsigned>(part.bytes.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose stands before ok so that the handle is released even after a failed part; a false
  // result can therefore leave an incomplete file at the path.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

QVector<ZipPart> WorkbookParts(const QByteArray& sheet_xml, const QByteArray& shared_strings) {
  const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const QByteArray relationships =
      "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  const QByteArray package = "http://schemas.openxmlformats.org/package/2006/relationships";
  QVector<ZipPart> parts;
  parts.append(
      {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"" + package +
                          "\"><Relationship Id=\"rId1\" Type=\"" + relationships +
                          "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
  parts.append({"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"" + main +
                                       "\" xmlns:r=\"" + relationships +
                                       "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/>"
                                       "</sheets></workbook>"});
  // Left without its closing tag until the optional rId2 entry has been added. Its rId1 must match
  // the r:id of the sheet in xl/workbook.xml.
  QByteArray workbook_relationships = "<?xml version=\"1.0\"?><Relationships xmlns=\"" + package +
                                      "\"><Relationship Id=\"rId1\" Type=\"" + relationships +
                                      "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
  // Tests for null, not empty: a non-null empty array still yields a string table with no entries.
  if (!shared_strings.isNull()) {
    workbook_relationships += "<Relationship Id=\"rId2\" Type=\"" + relationships +
                              "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    parts.append({"xl/sharedStrings.xml", shared_strings.startsWith("<?xml")
                                              ? shared_strings
                                              : "<?xml version=\"1.0\"?><sst xmlns=\"" + main +
                                                    "\">" + shared_strings + "</sst>"});
  }
  parts.append({"xl/_rels/workbook.xml.rels", workbook_relationships + "</Relationships>"});
  // The sheet comes last, at index 3 without shared strings and 4 with them. The prefix test is
  // exact, so a full part with leading whitespace would be wrapped again.
  parts.append({"xl/worksheets/sheet1.xml", sheet_xml.startsWith("<?xml")
                                                ? sheet_xml
                                                : "<?xml version=\"1.0\"?><worksheet xmlns=\"" +
                                                      main + "\"><sheetData>" + sheet_xml +
                                                      "</sheetData></worksheet>"});
  return parts;
}
