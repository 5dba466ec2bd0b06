// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/file_name_of_path.h"

namespace {

bool IsSlash(QChar c) { return c == u'\\' || c == u'/'; }

}  // namespace

QString FileNameOfPath(const QString& path) {
  qsizetype start = 0;
  // Stopping one short means a trailing separator never starts a name. In "C:\pics\logo.png" the
  // start moves to 3, then to 8, leaving "logo.png".
  for (qsizetype i = 0; i + 1 < path.size(); ++i) {
    const QChar c = path[i];
    if ((IsSlash(c) || c == u':') && !IsSlash(path[i + 1])) start = i + 1;
  }
  const QString name = path.mid(start);
  if (name.endsWith(u'\\')) return {};
  return name;
}
