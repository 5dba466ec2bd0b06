#include "exchange/zip_archive.h"

#include <unzip.h>

#include <QFile>
#include <algorithm>

namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

QString SizeLimitError(const QString& name, qint64 limit) {
  return QStringLiteral("the part %1 of the file unpacks beyond %2 MB")
      .arg(name)
      .arg(limit / (1024 * 1024));
}

QString RatioError(const QString& name, qint64 ratio) {
  return QStringLiteral("the part %1 of the file inflates more than %2 times its packed size")
      .arg(name)
      .arg(ratio);
}

bool BreaksRatio(qint64 unpacked, qint64 packed, const ZipLimits& limits) {
  return unpacked > limits.ratio_floor && unpacked / limits.max_ratio > packed;
}

}  // namespace

struct ZipArchive::Handle {
  explicit Handle(unzFile f) : file(f) {}
  ~Handle() { unzClose(file); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  unzFile file;
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle, QHash<QString, Entry> entries)
    : handle_(std::move(handle)), entries_(std::move(entries)) {}
ZipArchive::ZipArchive(ZipArchive&&) noexcept = default;
ZipArchive& ZipArchive::operator=(ZipArchive&&) noexcept = default;
ZipArchive::~ZipArchive() = default;

std::optional<ZipArchive> ZipArchive::Open(const QString& path, QString* error) {
  const QByteArray local_path = QFile::encodeName(path);
  unzFile file = unzOpen64(local_path.constData());
  if (!file) {
    SetError(error, QStringLiteral("this file is not an .xlsx workbook (no zip container), or it "
                                   "is damaged"));
    return std::nullopt;
  }
  auto handle = std::make_unique<Handle>(file);
  QHash<QString, Entry> entries;
  for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
    unz_file_info64 info{};
    char name[1024] = {};
    if (unzGetCurrentFileInfo64(file, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      break;
    }
    unz64_file_pos position{};
    if (unzGetFilePos64(file, &position) != UNZ_OK) break;
    const QString key = QString::fromUtf8(name).toLower();
    if (!entries.contains(key)) {
      entries.insert(key, Entry{position.pos_in_zip_directory, position.num_of_file});
    }
  }
  return ZipArchive(std::move(handle), std::move(entries));
}

bool ZipArchive::Contains(const QString& name) const { return entries_.contains(name.toLower()); }

std::optional<QByteArray> ZipArchive::ReadPart(const QString& name, QString* error,
                                               const ZipLimits& limits) const {
  const auto entry = entries_.constFind(name.toLower());
  if (entry == entries_.cend()) {
    SetError(error, QStringLiteral("the file holds no part %1").arg(name));
    return std::nullopt;
  }
  const QString damaged = QStringLiteral("the file is damaged (part %1)").arg(name);
  unzFile file = handle_->file;
  const unz64_file_pos position{entry->directory_offset, entry->file_number};
  unz_file_info64 info{};
  if (unzGoToFilePos64(file, &position) != UNZ_OK ||
      unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    SetError(error, damaged);
    return std::nullopt;
  }
  if (info.flag & 1) {
    SetError(error, QStringLiteral("the part %1 of the file is encrypted").arg(name));
    return std::nullopt;
  }
  // The sizes in the directory can lie, so they are checked here and again while inflating.
  const qint64 packed = static_cast<qint64>(std::min<quint64>(info.compressed_size, 1ULL << 62));
  const quint64 declared = info.uncompressed_size;
  if (declared > static_cast<quint64>(limits.max_part_size)) {
    SetError(error, SizeLimitError(name, limits.max_part_size));
    return std::nullopt;
  }
  if (BreaksRatio(static_cast<qint64>(declared), packed, limits)) {
    SetError(error, RatioError(name, limits.max_ratio));
    return std::nullopt;
  }
  if (unzOpenCurrentFile(file) != UNZ_OK) {
    SetError(error, damaged);
    return std::nullopt;
  }
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(declared));
  char chunk[64 * 1024];
  std::optional<QString> failure;
  for (;;) {
    const int got = unzReadCurrentFile(file, chunk, sizeof chunk);
    if (got < 0) {
      failure = damaged;
      break;
    }
    if (got == 0) break;
    if (bytes.size() + got > limits.max_part_size) {
      failure = SizeLimitError(name, limits.max_part_size);
      break;
    }
    bytes.append(chunk, got);
    if (BreaksRatio(bytes.size(), packed, limits)) {
      failure = RatioError(name, limits.max_ratio);
      break;
    }
  }
  const int closed = unzCloseCurrentFile(file);  // reports a CRC mismatch once all was read
  if (!failure && closed != UNZ_OK) failure = damaged;
  if (failure) {
    SetError(error, *failure);
    return std::nullopt;
  }
  return bytes;
}
