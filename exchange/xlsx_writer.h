// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "engine/result.h"

/// The most characters a workbook cell holds.
inline constexpr qsizetype kMaxCellTextLength = 32767;

/// Writes a workbook of one sheet holding `rows` as text cells (row 0 is sheet row 1, text 0 is
/// column a), each with the number format "@"; no rows give a workbook without cells. Texts come
/// back exactly through a reader that decodes `_xHHHH_` escapes. The file is drafted under a
/// temporary name in the target folder and written by WriteFileAtomically (engine/atomic_file.h),
/// so a failure leaves any earlier file whole. A failure when a text is longer than
/// kMaxCellTextLength (kTooLarge) or the file cannot be written (the system's kind where known).
Result<void> WriteTextWorkbook(const QVector<QStringList>& rows, const QString& path);
