// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/input_list.h"

#include <QFile>
#include <cstdio>

#include "engine/image_codec.h"

// Splits the raw bytes and decodes each path by itself, since file names need not be UTF-8. A
// closing newline leaves an empty last piece, skipped like a blank line: "a\r\n\nb\n" gives a and
// b.
QStringList ParseInputList(const QByteArray& text) {
  QStringList paths;
  for (QByteArray line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) paths << QFile::decodeName(line);
  }
  return paths;
}

Result<QStringList> ReadInputList(const QString& path) {
  if (path != QLatin1String("-")) {
    const Result<QByteArray> text = ReadFileWithReason(path);
    if (!text) return text.Why();
    return ParseInputList(*text);
  }
  QFile file;
  if (!file.open(stdin, QIODevice::ReadOnly))
    return Failure{FailureKind::kIo, 0, file.errorString()};
  const QByteArray text = file.readAll();
  // readAll returns whatever it got and has no failure value, so the error state is what tells a
  // list cut short from a whole one.
  if (file.error() != QFileDevice::NoError) {
    return Failure{FailureKind::kIo, 0, file.errorString()};
  }
  return ParseInputList(text);
}
