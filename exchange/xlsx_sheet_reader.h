// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>
#include <functional>

#include "engine/result.h"
#include "exchange/xlsx_package.h"

/// The columns a sheet reader keeps: a to bl (the scheme columns fit well within them).
inline constexpr int kSheetColumnLimit = 64;

/// One row of a sheet as read.
struct SheetRow {
  int number = 0;               ///< 1-based
  QVector<QString> cells;       ///< columns a to bl (index 0 is a), up to the last non-empty one
  quint64 unsaved_results = 0;  ///< bit j: column j holds a formula saved without its result
};

/// Called with each row in file order. Returns false to stop reading.
using SheetRowVisitor = std::function<bool(const SheetRow& row)>;

/// Reads the rows of the first sheet in file order, streaming the sheet part under the limits,
/// and hands each to `visit`. Cells are read as
/// text: strings (shared, inline, formula results) as they are, booleans as "TRUE" / "FALSE",
/// errors as their code ("#DIV/0!"), numbers as the General format shows them; a formula saved
/// without its result (as some libraries write them) as empty text, marked in the row. Cells and
/// rows
/// without an `r` reference follow the one before. The rest of the part is read after `visit`
/// stops, unparsed, so that a damaged part is noticed. A failure when the sheet is not well-formed
/// up to where reading stopped, is damaged (kMalformed) or breaks the limits (kTooLarge).
Result<void> ReadSheetRows(const XlsxFirstSheet& sheet, const ZipLimits& limits,
                           const SheetRowVisitor& visit);
