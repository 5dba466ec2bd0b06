// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>

#include "engine/result.h"

/// What a committed temporary file does to a file already at its target.
enum class CommitMode {
  kReplace,       ///< the target is replaced
  kKeepExisting,  ///< the target, even one made while writing, is kept and the new file dropped
};

/// What became of an atomic write that did not fail.
enum class WriteResult { kWritten, kKept };

/// Writes the bytes to a new temporary file beside `path` (in the same folder, so on the same file
/// system), flushes it to disk and renames it into place: `path` is never seen half-written, and
/// on any failure an earlier file there is left whole and the temporary file removed. A path that
/// is a symbolic link writes its target and keeps the link. A replaced file keeps its permissions;
/// a new one gets 0666 less the umask. kKept when kKeepExisting found a file at `path`; a failure
/// carries the system's errno and text ("No space left on device"). Safe on several threads.
Result<WriteResult> WriteFileAtomically(const QString& path, const QByteArray& bytes,
                                        CommitMode mode);

/// Renames the file `temporary` to `target` (same file system). kKeepExisting never replaces a
/// file at `target`, even one that appears meanwhile: renameat2 with RENAME_NOREPLACE, or a hard
/// link and unlink where the file system lacks it; `temporary` is then left for the caller.
/// A failure carries the system's errno and text.
Result<WriteResult> CommitTemporaryFile(const QString& temporary, const QString& target,
                                        CommitMode mode);
