// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QtTest>

#include "fuzz/fuzz_readers.h"

// Every input a fuzzer found a fault with is kept in tests/data/fuzz/<reader>/ and replayed here
// through the fuzz target's own input function, with the seeds the fuzzers start from.
class FuzzRegressionTest : public QObject {
  Q_OBJECT

 private slots:
  void ReplayKeepsPromises_data();
  void ReplayKeepsPromises();
};

void FuzzRegressionTest::ReplayKeepsPromises_data() {
  QTest::addColumn<int>("reader");
  QTest::addColumn<QByteArray>("input");
  const QString data_dir = QStringLiteral(IMAROK_TEST_DATA);
  for (int reader = 0; reader < static_cast<int>(kFuzzReaders.size()); ++reader) {
    const QString name = QString::fromLatin1(kFuzzReaders[reader].name);
    const QDir kept(data_dir + QStringLiteral("/fuzz/") + name);
    for (const QString& file : kept.entryList(QDir::Files)) {
      QFile input(kept.filePath(file));
      QVERIFY(input.open(QIODevice::ReadOnly));
      QTest::addRow("%s", qPrintable(name + QStringLiteral(" kept ") + file))
          << reader << input.readAll();
    }
    const QMap<QString, QByteArray> seeds = FuzzSeeds(name, data_dir);
    for (auto seed = seeds.cbegin(); seed != seeds.cend(); ++seed) {
      QTest::addRow("%s", qPrintable(name + QStringLiteral(" seed ") + seed.key()))
          << reader << seed.value();
    }
  }
}

void FuzzRegressionTest::ReplayKeepsPromises() {
  QFETCH(int, reader);
  QFETCH(QByteArray, input);
  const QString broken = kFuzzReaders[reader].input(input);
  QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

QTEST_MAIN(FuzzRegressionTest)
#include "fuzz_regression_test.moc"
