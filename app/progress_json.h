// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// What became of one input, as `--progress json` names it.
enum class InputStatus { kWritten, kFailed, kSkipped };

/// One line of `--progress json`, without its line end: a compact JSON object with "input",
/// "output" (null when there is none), "status" ("written", "failed", "skipped"), "milliseconds"
/// and, when there is something to say, "message".
QString ProgressJsonLine(const QString& input, const QString& output, InputStatus status,
                         qint64 milliseconds, const QString& message);
