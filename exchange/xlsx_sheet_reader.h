#pragma once

#include <QString>
#include <QVector>
#include <functional>

#include "exchange/xlsx_package.h"

/// The columns a sheet reader keeps: a to z, those with a single-letter address.
inline constexpr int kSheetColumnLimit = 26;

/// Called with a row's 1-based number and the texts of its columns a to z (index 0 is a; the
/// vector ends after the last non-empty one). Returns false to stop reading.
using SheetRowVisitor = std::function<bool(int row, const QVector<QString>& cells)>;

/// Reads the rows of the first sheet in file order and hands each to `visit`. Cells are read as
/// text: strings (shared, inline, formula results) as they are, booleans as "TRUE" / "FALSE",
/// errors as their code ("#DIV/0!"), numbers as the General format shows them. Cells and rows
/// without an `r` reference follow the one before. False, with a reason in `error`, when the
/// sheet is not well-formed up to where reading stopped.
bool ReadSheetRows(const XlsxFirstSheet& sheet, const SheetRowVisitor& visit, QString* error);
