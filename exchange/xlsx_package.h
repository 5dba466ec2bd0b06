// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "engine/result.h"
#include "exchange/zip_archive.h"

/// What a reader needs of a workbook file to read its first sheet.
struct XlsxFirstSheet {
  ZipArchive archive;               ///< the open container, to stream the sheet part from
  QString sheet_part;               ///< the sheet part's name in the container
  QVector<QString> shared_strings;  ///< decoded texts, by index
};

/// The most bytes the shared strings part of a workbook unpacks to when it is read; it is read
/// whole.
inline constexpr qint64 kXlsxSharedStringsLimit = 64LL * 1024 * 1024;

/// Whether the bytes begin as an old binary workbook (.xls, an OLE compound file) does.
bool IsOldBinaryWorkbook(const QByteArray& head);
/// The reason given for an old binary workbook, wherever one is refused.
QString OldBinaryWorkbookError();

/// Opens the workbook file at `path` (an .xlsx container), follows the package and workbook
/// relationships to the first sheet and reads the shared strings; the sheet itself is left to
/// be streamed. A failure when the file is missing or cannot be opened (the system's kind), is
/// not a workbook (an old binary .xls included), damaged or holds a DTD (kMalformed), or breaks
/// the size limits of ZipArchive (kTooLarge).
Result<XlsxFirstSheet> ReadXlsxFirstSheet(const QString& path);
