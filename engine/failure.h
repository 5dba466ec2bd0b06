// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// What went wrong in a file-level operation (decode, encode, metadata, a layer file, a workbook,
/// a write). The window translates the kind to its own words where it has them; the command line
/// asks MayPassOnRetry.
enum class FailureKind {
  kNotAnImage,    ///< empty, or no decoder reads the data
  kTruncated,     ///< the data ends before the image does
  kTooLarge,      ///< beyond the size limits of a decode or a container part
  kCodecMissing,  ///< a format this installation has no reader or writer for
  kNotEncoded,    ///< the encoder or the metadata library refused the image
  kMalformed,     ///< a layer file, JSON text or workbook that does not hold what it should
  kNoSuchFile,    ///< the file or a folder on its path is not there (ENOENT, ENOTDIR)
  kPermission,    ///< not allowed (EACCES, EPERM, EROFS)
  kBadPath,       ///< a folder where a file belongs, a name too long, a link loop
  kNoSpace,       ///< the disk or the quota is full (ENOSPC, EDQUOT, EFBIG)
  kUnreachable,   ///< a folder on a device or network that does not answer now
  kOutOfMemory,   ///< ENOMEM
  kIo,            ///< the system failed to read or write (EIO, and errors not named above)
};

/// A failure: its kind, the system's errno where there is one (else 0), and the detail text in
/// English as the user reads it.
struct Failure {
  FailureKind kind = FailureKind::kIo;
  int error_number = 0;
  QString detail;
};

/// The kind of a system error number.
FailureKind FailureKindOfErrno(int error_number);

/// The system's text of an error number ("No space left on device").
QString SystemErrorText(int error_number);

/// A failure of the system: the kind of `error_number`, and `detail`, or the system's text when
/// `detail` is empty.
Failure SystemFailure(int error_number, const QString& detail = QString());

/// Whether the same operation may pass when tried again later (a full disk, a device that did not
/// answer, memory), as opposed to one that fails the same way every time (a damaged photo).
bool MayPassOnRetry(const Failure& failure);
