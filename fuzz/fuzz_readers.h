// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <array>

/// One fuzzed reader: its name (the folder of its corpus and of its kept inputs) and its input
/// function, which returns the first broken promise or empty.
struct FuzzReader {
  const char* name;
  QString (*input)(const QByteArray& data);
};

/// Every reader that has a fuzz target.
extern const std::array<FuzzReader, 4> kFuzzReaders;

/// Small, valid inputs of each kind for a reader, by file name: made with the system itself, plus
/// the fixtures of `data_dir` (tests/data) that the reader reads. Empty for an unknown reader.
QMap<QString, QByteArray> FuzzSeeds(const QString& reader, const QString& data_dir);
