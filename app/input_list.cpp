// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/input_list.h"

#include <QFile>
#include <cstdio>

QStringList ParseInputList(const QByteArray& text) {
  QStringList paths;
  for (QByteArray line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    if (!line.isEmpty()) paths << QFile::decodeName(line);
  }
  return paths;
}

std::optional<QStringList> ReadInputList(const QString& path, QString* reason) {
  const bool from_stdin = path == QLatin1String("-");
  QFile file(from_stdin ? QString() : path);
  const bool opened =
      from_stdin ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
  if (!opened) {
    *reason = file.errorString();
    return std::nullopt;
  }
  const QByteArray text = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    *reason = file.errorString();
    return std::nullopt;
  }
  return ParseInputList(text);
}
