// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "fuzz/fuzz_folder.h"

#include <QFile>

// Resolves names against a temporary directory and writes whole files there, reporting failure as
// an empty path.
QString FuzzFolder::Path(const QString& name) const { return dir_.filePath(name); }

QString FuzzFolder::Write(const QString& name, const QByteArray& bytes) const {
  const QString path = Path(name);
  QFile file(path);
  // The directory's validity is tested before the file is opened, and a short write counts as a
  // failure.
  if (!dir_.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    return {};
  }
  return path;
}
