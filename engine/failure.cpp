// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/failure.h"

#include <cerrno>
#include <cstring>

// The choice of kind also decides whether a retry is worthwhile, through MayPassOnRetry: ENODEV
// becomes kUnreachable and may pass later, while EROFS becomes kPermission and does not.
FailureKind FailureKindOfErrno(int error_number) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
      return FailureKind::kNoSuchFile;
    case EACCES:
    case EPERM:
    case EROFS:
      return FailureKind::kPermission;
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return FailureKind::kBadPath;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FailureKind::kNoSpace;
    case ENOMEM:
      return FailureKind::kOutOfMemory;
    case ESTALE:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
      return FailureKind::kUnreachable;
    // Any number not listed, 0 included, ends up as kIo, which counts as worth retrying.
    default:
      return FailureKind::kIo;
  }
}

QString SystemErrorText(int error_number) {
  return QString::fromLocal8Bit(std::strerror(error_number));
}

Failure SystemFailure(int error_number, const QString& detail) {
  return {FailureKindOfErrno(error_number), error_number,
          detail.isEmpty() ? SystemErrorText(error_number) : detail};
}

bool MayPassOnRetry(const Failure& failure) {
  // Without a default label, a compiler that checks enum switches can point out a kind added later
  // but not sorted here.
  switch (failure.kind) {
    case FailureKind::kNoSpace:
    case FailureKind::kUnreachable:
    case FailureKind::kOutOfMemory:
    case FailureKind::kIo:
      return true;
    case FailureKind::kNotAnImage:
    case FailureKind::kTruncated:
    case FailureKind::kTooLarge:
    case FailureKind::kCodecMissing:
    case FailureKind::kNotEncoded:
    case FailureKind::kMalformed:
    case FailureKind::kNoSuchFile:
    case FailureKind::kPermission:
    case FailureKind::kBadPath:
      return false;
  }
  // Reached only by a value that is none of the enumerators; it is treated as final.
  return false;
}
