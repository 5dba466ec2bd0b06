// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/zip_part_stream.h"

#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

// Inflates one zip part on demand and cuts it off once it unpacks too far. Each readData call
// pulls bytes from minizip and tests the new running total against the limits before counting
// them. The first failure is kept, and reads after it return -1. ZipArchive::OpenPart uses the
// same checks and wording for declared sizes.
Failure ZipSizeLimitError(const QString& part, qint64 limit) {
  return {FailureKind::kTooLarge, 0,
          QStringLiteral("the part %1 of the file unpacks beyond %2 MB")
              .arg(part)
              .arg(limit / (1024 * 1024))};
}

Failure ZipRatioError(const QString& part, const ZipLimits& limits) {
  return {FailureKind::kTooLarge, 0,
          QStringLiteral("the part %1 of the file inflates more than %2 times its packed size")
              .arg(part)
              .arg(limits.max_ratio)};
}

Failure ZipDamagedPart(const QString& part) {
  return {FailureKind::kMalformed, 0, QStringLiteral("the file is damaged (part %1)").arg(part)};
}

// Dividing avoids the overflow a product could reach, but drops the remainder: at ratio 100 with
// 20,000 packed bytes, 2,000,099 unpacked pass and 2,000,100 do not.
bool BreaksZipRatio(qint64 unpacked, qint64 packed, const ZipLimits& limits) {
  return unpacked > limits.ratio_floor && unpacked / limits.max_ratio > packed;
}

ZipPartStream::ZipPartStream(void* zip_file, QString part, qint64 packed_size,
                             const ZipLimits& limits)
    : zip_file_(zip_file), part_(std::move(part)), packed_size_(packed_size), limits_(limits) {}

ZipPartStream::~ZipPartStream() { Close(); }

// Closing checks the checksum once everything was read.
void ZipPartStream::Close() {
  if (!part_open_) return;
  // Cleared first, so the destructor does not close the part again after a read to the end.
  part_open_ = false;
  if (unzCloseCurrentFile(zip_file_) != UNZ_OK && !failure_) failure_ = ZipDamagedPart(part_);
}

qint64 ZipPartStream::readData(char* data, qint64 max_size) {
  if (failure_) return -1;
  if (!part_open_ || max_size <= 0) return 0;
  const unsigned wanted = static_cast<unsigned>(std::min<qint64>(max_size, INT_MAX));
  // Cleared so that an older error is not taken for this read's.
  errno = 0;
  const int got = unzReadCurrentFile(zip_file_, data, wanted);
  if (got == UNZ_ERRNO && errno != 0) {
    // The file itself could not be read: the system's kind, in the words of a damaged part.
    failure_ = SystemFailure(errno, ZipDamagedPart(part_).detail);
  } else if (got < 0) {
    failure_ = ZipDamagedPart(part_);
  } else if (got == 0) {
    // Closing at the end of data lets a wrong checksum set failure_ in time for this read to
    // return -1.
    Close();
  } else if (unpacked_ + got > limits_.max_part_size) {
    failure_ = ZipSizeLimitError(part_, limits_.max_part_size);
  } else if (BreaksZipRatio(unpacked_ + got, packed_size_, limits_)) {
    failure_ = ZipRatioError(part_, limits_);
  }
  if (failure_) {
    setErrorString(failure_->detail);
    return -1;
  }
  unpacked_ += got;
  return got;
}
