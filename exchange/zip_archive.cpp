// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/zip_archive.h"

#include <unzip.h>

#include <QFile>
#include <algorithm>

namespace {

// Indexes a zip directory once through minizip, then hands out single parts by name. Open files
// each entry's directory position under its lower-case name; OpenPart jumps back there, checks
// encryption and the declared sizes, and wraps the part in a ZipPartStream, which ReadPart drains
// into memory. The archive and its streams share one minizip file with one current entry, so a
// stream must be gone before the next OpenPart.
Failure Malformed(const QString& detail) { return {FailureKind::kMalformed, 0, detail}; }

}  // namespace

// Owns the minizip file, so an early return closes it too. Copying is barred because two owners
// would close it twice.
struct ZipArchive::Handle {
  explicit Handle(unzFile f) : file(f) {}
  ~Handle() { unzClose(file); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  unzFile file;
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle, QHash<QString, Entry> entries)
    : handle_(std::move(handle)), entries_(std::move(entries)) {}
// Defaulted here, where Handle is complete: the unique_ptr needs its destructor.
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

Result<ZipArchive> ZipArchive::Open(const QString& path) {
  const QByteArray local_path = QFile::encodeName(path);
  unzFile file = unzOpen64(local_path.constData());
  if (!file) {
    return Malformed(
        QStringLiteral("this file is not an .xlsx workbook (no zip container), or it "
                       "is damaged"));
  }
  auto handle = std::make_unique<Handle>(file);
  QHash<QString, Entry> entries;
  for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
    unz_file_info64 info{};
    char name[1024] = {};
    // One byte less than the zeroed buffer is offered, so a name cut at 1023 bytes still ends in a
    // null.
    if (unzGetCurrentFileInfo64(file, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      break;
    }
    unz64_file_pos position{};
    if (unzGetFilePos64(file, &position) != UNZ_OK) break;
    const QString key = QString::fromUtf8(name).toLower();
    // Of names that are equal or differ only in case, the first in the directory wins.
    if (!entries.contains(key)) {
      entries.insert(key, Entry{position.pos_in_zip_directory, position.num_of_file});
    }
  }
  return ZipArchive(std::move(handle), std::move(entries));
}

bool ZipArchive::Contains(const QString& name) const { return entries_.contains(name.toLower()); }

Result<std::unique_ptr<ZipPartStream>> ZipArchive::OpenPart(const QString& name,
                                                            const ZipLimits& limits) const {
  const auto entry = entries_.constFind(name.toLower());
  if (entry == entries_.cend())
    return Malformed(QStringLiteral("the file holds no part %1").arg(name));
  unzFile file = handle_->file;
  const unz64_file_pos position{entry->directory_offset, entry->file_number};
  unz_file_info64 info{};
  if (unzGoToFilePos64(file, &position) != UNZ_OK ||
      unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    return ZipDamagedPart(name);
  }
  if (info.flag & 1)
    return Malformed(QStringLiteral("the part %1 of the file is encrypted").arg(name));
  // The sizes in the directory can lie, so they are checked here and again while inflating.
  const qint64 packed = static_cast<qint64>(std::min<quint64>(info.compressed_size, 1ULL << 62));
  const quint64 declared = info.uncompressed_size;
  // Compared unsigned, since a huge declared size cast to qint64 could turn negative and slip
  // under the limit. Past this check the cast below keeps the value.
  if (declared > static_cast<quint64>(limits.max_part_size)) {
    return ZipSizeLimitError(name, limits.max_part_size);
  }
  if (BreaksZipRatio(static_cast<qint64>(declared), packed, limits)) {
    return ZipRatioError(name, limits);
  }
  if (unzOpenCurrentFile(file) != UNZ_OK) return ZipDamagedPart(name);
  auto stream = std::make_unique<ZipPartStream>(file, name, packed, limits);
  stream->open(QIODevice::ReadOnly);
  return stream;
}

Result<QByteArray> ZipArchive::ReadPart(const QString& name, const ZipLimits& limits) const {
  Result<std::unique_ptr<ZipPartStream>> opened = OpenPart(name, limits);
  if (!opened) return opened.Why();
  const std::unique_ptr<ZipPartStream> stream = std::move(*opened);
  QByteArray bytes;
  char chunk[64 * 1024];
  for (;;) {
    const qint64 got = stream->read(chunk, sizeof chunk);
    // Both the end (0) and a failure (-1) leave the loop; Why() tells them apart below, and a
    // failure drops the bytes gathered so far.
    if (got <= 0) break;
    bytes.append(chunk, got);
  }
  stream->close();
  if (stream->Why()) return *stream->Why();
  return bytes;
}
