// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

// A folder where only about `free_bytes` more can be written, as on a nearly full disk. Where the
// test may mount (as root in CI) it is a small tmpfs, filled up to that; elsewhere the process's
// file size limit stands in for it while a command runs (Begin to End): writes beyond it fail
// with EFBIG, after a short write, as writes on a full disk do. Reason() is the system's text of
// the failure a writer meets.
class FullDisk {
 public:
  FullDisk(const QString& folder, qint64 free_bytes) : folder_(folder), free_bytes_(free_bytes) {
    QDir().mkpath(folder_);
    const QByteArray path = QFile::encodeName(folder_);
    mounted_ = ::mount("tmpfs", path.constData(), "tmpfs", 0, "size=1m") == 0;
    if (mounted_) Fill();
  }
  ~FullDisk() {
    End();
    if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  bool Mounted() const { return mounted_; }
  QString Reason() const {
    return QString::fromLocal8Bit(std::strerror(mounted_ ? ENOSPC : EFBIG));
  }
  // Files a writer left in the folder, the filler aside.
  QStringList Files() const {
    QStringList files = QDir(folder_).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeAll(QStringLiteral("filler"));
    return files;
  }

  void Begin() {
    if (mounted_ || limited_) return;
    ::getrlimit(RLIMIT_FSIZE, &saved_limit_);
    saved_signal_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(free_bytes_), saved_limit_.rlim_max};
    limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  void End() {
    if (!limited_) return;
    ::setrlimit(RLIMIT_FSIZE, &saved_limit_);
    ::signal(SIGXFSZ, saved_signal_);
    limited_ = false;
  }

 private:
  // Writes a filler until the file system is full, then gives back `free_bytes_`.
  void Fill() {
    QFile filler(QDir(folder_).filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.resize(std::max<qint64>(0, filler.size() - free_bytes_));
  }

  QString folder_;
  qint64 free_bytes_;
  bool mounted_ = false;
  bool limited_ = false;
  rlimit saved_limit_{};
  sighandler_t saved_signal_ = SIG_DFL;
};
