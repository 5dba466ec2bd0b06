// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

/// One part of a zip file made in a test; `stored` keeps it uncompressed.
struct ZipPart {
  QString name;
  QByteArray bytes;
  bool stored = false;
};

/// Writes the parts as a zip file at `path`; false when it cannot.
bool WriteZip(const QString& path, const QVector<ZipPart>& parts);

/// The parts of a small workbook whose first sheet is `sheet_xml` (the body inside `sheetData`
/// unless it starts with "<?xml"), with a shared-string part when `shared_strings` is given (the
/// `si` elements, or a whole part when it starts with "<?xml").
QVector<ZipPart> WorkbookParts(const QByteArray& sheet_xml, const QByteArray& shared_strings = {});
