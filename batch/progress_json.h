// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QJsonObject>
#include <QString>

/// What became of one input, as `--progress json` names it.
enum class InputStatus { kWritten, kFailed, kSkipped };

/// Why an input was skipped, as `--progress json` names it in "reason".
enum class SkipReason {
  kNone,
  kDone,     ///< "done": the manifest says its output is in place (--resume)
  kExists,   ///< "exists": an output is there and --overwrite was not given
  kStamped,  ///< "stamped": the input carries this list's stamp record already
};

/// One object of `--progress json`: "input",
/// "output" (null when there is none), "status" ("written", "failed", "skipped"), "milliseconds",
/// for a skipped input its "reason" ("done", "exists", "stamped") and, when there is something to
/// say, "message".
QJsonObject ProgressJsonObject(const QString& input, const QString& output, InputStatus status,
                               qint64 milliseconds, const QString& message,
                               SkipReason reason = SkipReason::kNone);
/// How a written output was made, as `--progress json` names it: "way" ("lossless": the JPEG
/// kept the input's coding; "full": decoded, drawn and encoded whole) and, for "full",
/// "way_reason" (LosslessFallbackName).
void AddWay(QJsonObject& object, bool lossless, const QString& reason);

/// ProgressJsonObject as one line of compact JSON, without its line end.
QString ProgressJsonLine(const QString& input, const QString& output, InputStatus status,
                         qint64 milliseconds, const QString& message,
                         SkipReason reason = SkipReason::kNone);
