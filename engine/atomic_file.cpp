// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

namespace {

// The file a write to `path` lands in: a symbolic link's final target, so the link stays a link.
QString FileBehind(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString target = info.canonicalFilePath();
  // A dangling link: its target is made, as opening the link for writing would.
  return target.isEmpty() ? info.symLinkTarget() : target;
}

// Creates a new file named after `target` beside it; -1 with errno set when none can be made.
int CreateTemporaryBeside(const QString& target, QString* name) {
  const QFileInfo info(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = info.dir().filePath(
        QStringLiteral(".%1.%2")
            .arg(info.fileName())
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    const int fd =
        ::open(QFile::encodeName(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Writes every byte; false with errno set on the first failing write.
bool WriteAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    data += written;
    left -= written;
  }
  return true;
}

}  // namespace

Result<WriteResult> CommitTemporaryFile(const QString& temporary, const QString& target,
                                        CommitMode mode) {
  const QByteArray from = QFile::encodeName(temporary);
  const QByteArray to = QFile::encodeName(target);
  if (mode == CommitMode::kReplace) {
    if (::rename(from.constData(), to.constData()) == 0) return WriteResult::kWritten;
    return SystemFailure(errno);
  }
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
    return WriteResult::kWritten;
  }
  if (errno == EEXIST) return WriteResult::kKept;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    return SystemFailure(errno);
  }
  // A file system without the no-replace rename: a hard link never replaces either.
  if (::link(from.constData(), to.constData()) != 0) {
    if (errno == EEXIST) return WriteResult::kKept;
    return SystemFailure(errno);
  }
  ::unlink(from.constData());
  return WriteResult::kWritten;
}

Result<WriteResult> WriteFileAtomically(const QString& path, const QByteArray& bytes,
                                        CommitMode mode) {
  const QString file = FileBehind(path);
  struct stat existing {};
  const bool replaces = ::stat(QFile::encodeName(file).constData(), &existing) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) return SystemFailure(EISDIR);
  if (replaces && mode == CommitMode::kKeepExisting) return WriteResult::kKept;

  QString temporary;
  const int fd = CreateTemporaryBeside(file, &temporary);
  if (fd < 0) return SystemFailure(errno);
  // The data is on disk before the name points at it; close() can report a failed write too.
  int failure = 0;
  if (!WriteAll(fd, bytes) || (replaces && ::fchmod(fd, existing.st_mode & 07777) != 0) ||
      ::fdatasync(fd) != 0) {
    failure = errno;
  }
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) {
    QFile::remove(temporary);
    return SystemFailure(failure);
  }
  Result<WriteResult> result = CommitTemporaryFile(temporary, file, mode);
  if (!result || *result != WriteResult::kWritten) QFile::remove(temporary);
  return result;
}
