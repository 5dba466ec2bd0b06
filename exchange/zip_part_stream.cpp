// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/zip_part_stream.h"

#include <unzip.h>

#include <algorithm>
#include <climits>
#include <utility>

QString ZipSizeLimitError(const QString& part, qint64 limit) {
  return QStringLiteral("the part %1 of the file unpacks beyond %2 MB")
      .arg(part)
      .arg(limit / (1024 * 1024));
}

QString ZipRatioError(const QString& part, const ZipLimits& limits) {
  return QStringLiteral("the part %1 of the file inflates more than %2 times its packed size")
      .arg(part)
      .arg(limits.max_ratio);
}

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
  part_open_ = false;
  if (unzCloseCurrentFile(zip_file_) != UNZ_OK && !failure_) {
    failure_ = QStringLiteral("the file is damaged (part %1)").arg(part_);
  }
}

qint64 ZipPartStream::readData(char* data, qint64 max_size) {
  if (failure_) return -1;
  if (!part_open_ || max_size <= 0) return 0;
  const unsigned wanted = static_cast<unsigned>(std::min<qint64>(max_size, INT_MAX));
  const int got = unzReadCurrentFile(zip_file_, data, wanted);
  if (got < 0) {
    failure_ = QStringLiteral("the file is damaged (part %1)").arg(part_);
  } else if (got == 0) {
    Close();
  } else if (unpacked_ + got > limits_.max_part_size) {
    failure_ = ZipSizeLimitError(part_, limits_.max_part_size);
  } else if (BreaksZipRatio(unpacked_ + got, packed_size_, limits_)) {
    failure_ = ZipRatioError(part_, limits_);
  }
  if (failure_) {
    setErrorString(*failure_);
    return -1;
  }
  unpacked_ += got;
  return got;
}
