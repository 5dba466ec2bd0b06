// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>

#include "engine/result.h"
#include "exchange/zip_part_stream.h"

/// Read-only access to the parts of a zip container, guarded against parts that unpack too far.
/// Part names are matched without regard to case, as Office packages name them. One archive
/// serves one thread at a time.
class ZipArchive {
 public:
  /// Opens the zip file at `path`; a failure (kMalformed) when it is not a zip.
  static Result<ZipArchive> Open(const QString& path);

  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;
  ~ZipArchive();

  bool Contains(const QString& name) const;
  /// The unpacked bytes of one part; a failure when the part is missing, damaged, encrypted
  /// (kMalformed) or breaks the limits (kTooLarge).
  Result<QByteArray> ReadPart(const QString& name, const ZipLimits& limits = {}) const;
  /// One part as a stream inflated while it is read, for parts too large to hold whole. Only one
  /// part is open at a time: the stream must be gone before the next one is opened and before
  /// the archive. A failure when the part is missing, damaged, encrypted (kMalformed) or declares
  /// a size beyond the limits (kTooLarge).
  Result<std::unique_ptr<ZipPartStream>> OpenPart(const QString& name,
                                                  const ZipLimits& limits = {}) const;

 private:
  struct Handle;
  struct Entry {
    quint64 directory_offset = 0;
    quint64 file_number = 0;
  };

  ZipArchive(std::unique_ptr<Handle> handle, QHash<QString, Entry> entries);

  std::unique_ptr<Handle> handle_;
  QHash<QString, Entry> entries_;  ///< by lower-case name
};
