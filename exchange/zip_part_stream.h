// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QIODevice>
#include <QString>
#include <optional>

#include "engine/failure.h"

/// How far one part of a zip container may unpack.
struct ZipLimits {
  qint64 max_part_size = 64LL * 1024 * 1024;  ///< bytes one part may unpack to
  qint64 max_ratio = 100;                     ///< unpacked / packed size of one part
  qint64 ratio_floor = 1024 * 1024;           ///< parts up to this size skip the ratio check
};

/// The failure (kTooLarge) of a part that unpacks beyond `limit` bytes.
Failure ZipSizeLimitError(const QString& part, qint64 limit);
/// The failure (kTooLarge) of a part that inflates beyond the ratio of the limits.
Failure ZipRatioError(const QString& part, const ZipLimits& limits);
/// The failure (kMalformed) of a part whose data is damaged.
Failure ZipDamagedPart(const QString& part);
/// Whether `unpacked` bytes from `packed` ones break the ratio of the limits.
bool BreaksZipRatio(qint64 unpacked, qint64 packed, const ZipLimits& limits);

/// One part of a zip container, inflated as it is read: a sequential, read-only device guarded
/// by the limits, so a reader holds only what it keeps. Made by ZipArchive::OpenPart; the part is
/// closed when the stream is destroyed. A read that breaks the limits, finds damaged data or a
/// wrong checksum at the end fails (returns -1) and Why() says why.
class ZipPartStream : public QIODevice {
 public:
  /// `zip_file` is minizip's handle, with the part already opened for reading; the stream still
  /// needs open(ReadOnly) (not done here: a constructor sees no overrides).
  ZipPartStream(void* zip_file, QString part, qint64 packed_size, const ZipLimits& limits);
  ~ZipPartStream() override;
  ZipPartStream(const ZipPartStream&) = delete;
  ZipPartStream& operator=(const ZipPartStream&) = delete;

  bool isSequential() const override { return true; }
  /// Why reading failed; nothing while it goes well.
  const std::optional<Failure>& Why() const { return failure_; }

 protected:
  qint64 readData(char* data, qint64 max_size) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  void Close();

  void* zip_file_;
  bool part_open_ = true;
  QString part_;
  qint64 packed_size_;
  ZipLimits limits_;
  qint64 unpacked_ = 0;
  std::optional<Failure> failure_;
};
