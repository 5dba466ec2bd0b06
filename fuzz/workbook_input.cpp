// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "fuzz/workbook_input.h"

#include <optional>

#include "exchange/scheme_workbook.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/row_difference.h"

namespace {

// The round trip is checked on lists up to this size; beyond it the check would cost more than
// the read.
constexpr qsizetype kRoundTripRows = 1000;

// Writes the rows to a second workbook in the same folder, reads it back and compares. An empty
// answer means no broken promise; an empty list or one over 1000 rows also gives that answer,
// without being checked.
QString CheckRoundTrip(const QVector<LayerRow>& rows, const FuzzFolder& folder) {
  if (rows.isEmpty() || rows.size() > kRoundTripRows) return {};
  const QString copy = folder.Path(QStringLiteral("copy.zorv"));
  if (const Result<void> written = WriteSchemeWorkbook(rows, copy); !written) {
    // An export may refuse rows that the reader accepted. That ends the check without complaint as
    // long as the refusal carries a detail text.
    return written.Why().detail.isEmpty() ? QStringLiteral("a refused export gives no reason")
                                          : QString();
  }
  const Result<QVector<LayerRow>> again = ReadSchemeWorkbook(copy);
  if (!again) return QStringLiteral("the exported workbook is refused: ") + again.Why().detail;
  const QString changed = RowDifference(rows, *again);
  return changed.isEmpty() ? QString() : QStringLiteral("exported and imported, ") + changed;
}

}  // namespace

// The folder object outlives both steps, since CheckRoundTrip writes its copy beside the input.
QString FuzzWorkbook(const QByteArray& data) {
  const FuzzFolder folder;
  const QString path = folder.Write(QStringLiteral("scheme.zorv"), data);
  if (path.isEmpty()) return {};
  const Result<QVector<LayerRow>> rows = ReadSchemeWorkbook(path);
  // A refusal is an expected outcome for arbitrary bytes; it counts as broken when its detail is
  // empty.
  if (!rows) {
    return rows.Why().detail.isEmpty() ? QStringLiteral("a refused workbook gives no reason")
                                       : QString();
  }
  return CheckRoundTrip(*rows, folder);
}
