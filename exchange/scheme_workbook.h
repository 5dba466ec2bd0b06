// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "document/layer_row.h"
#include "engine/result.h"

/// Writes the rows as a scheme workbook (.xlsx container): titles in row 1, one row per layer,
/// every cell a text cell with the number format "@"; nothing for no rows. The 13 columns come
/// first, then (titled "L-Anchor" ... "Design") each layout column some row has a value in. Written
/// to a temporary file and renamed into place. A failure when the list is beyond what a workbook
/// holds (kTooLarge) or the file cannot be written (WriteTextWorkbook).
Result<void> WriteSchemeWorkbook(const QVector<LayerRow>& rows, const QString& path);

/// Reads the data rows of a scheme workbook's first sheet (at most kMaxLayerRows); columns past
/// the 13 are layout cells where their title names one.
/// `unsaved_results` (optional) receives the addresses ("e2") of the cells read whose formulas
/// were saved without a result, which read as empty text. A failure when the file cannot be read
/// as a workbook (ReadXlsxFirstSheet), holds more rows than a list (kTooLarge) or a layout cell
/// holds a bad value ("layer N: TITLE "VALUE" ...", kMalformed).
Result<QVector<LayerRow>> ReadSchemeWorkbook(const QString& path,
                                             QStringList* unsaved_results = nullptr);

/// The most bytes the first sheet of a scheme workbook unpacks to: what a sheet of kMaxLayerRows
/// rows and the titles takes, with room to spare.
qint64 SchemeSheetPartLimit();

/// The note that tells the user which cells' formulas had no stored result.
QString UnsavedResultsNote(const QStringList& cells);
