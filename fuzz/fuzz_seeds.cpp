// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Writes the seed corpora of every fuzz target: fuzz_seeds CORPUS_DIR DATA_DIR makes
// CORPUS_DIR/<reader>/ and fills it with FuzzSeeds(reader, DATA_DIR).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

#include "engine/process_setup.h"
#include "fuzz/fuzz_readers.h"

int main(int argc, char* argv[]) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication application(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  if (arguments.size() != 3) {
    std::fprintf(stderr, "usage: fuzz_seeds CORPUS_DIR DATA_DIR\n");
    return 2;
  }
  const QDir corpus(arguments[1]);
  for (const FuzzReader& reader : kFuzzReaders) {
    const QString name = QString::fromLatin1(reader.name);
    if (!corpus.mkpath(name)) return 1;
    const QMap<QString, QByteArray> seeds = FuzzSeeds(name, arguments[2]);
    for (auto seed = seeds.cbegin(); seed != seeds.cend(); ++seed) {
      QFile file(corpus.filePath(name + u'/' + seed.key()));
      if (!file.open(QIODevice::WriteOnly) || file.write(seed.value()) != seed.value().size()) {
        return 1;
      }
    }
    std::printf("%s: %lld seeds\n", reader.name, static_cast<long long>(seeds.size()));
  }
  return 0;
}
