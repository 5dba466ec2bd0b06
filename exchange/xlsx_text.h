// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringView>

/// Texts as a workbook stores them. Cell texts pass through `_xHHHH_` escapes: characters that XML
/// cannot hold (control characters other than tab and line feed, lone surrogates) are written as
/// escapes, and an underscore that would start one is written as `_x005F_`, so that decoding the
/// result gives the original text back exactly.
QString EscapeXlsxText(QStringView text);

/// Replaces every `_xHHHH_` escape (four hex digits, either case) by its character, left to right.
QString DecodeXlsxText(QStringView text);

/// A stored number as the General format shows it: up to 15 significant digits, no trailing
/// zeros, "1E+20" style for very large or small values. Text that is not a number comes back as
/// it is.
QString FormatGeneralNumber(const QString& stored);

/// The address of a cell as the scheme sheets name them, from 0-based row and column: "a1", "j4",
/// "ab12".
QString CellAddress(int row, int column);
