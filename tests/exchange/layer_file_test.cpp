// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/layer_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

#include "failure_text.h"
#include "layer_rows.h"

// Reads and writes layer files on disk and checks which kind of failure comes back when that
// cannot work. The init slot puts the unreadable inputs into one temporary folder before a test
// runs, and the data tables name those files or paths that cannot be written. A last test sends a
// list through both file formats and compares it with what was written.
Q_DECLARE_METATYPE(FailureKind)

class LayerFileTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder")));
    // In Latin-1 the byte E9 is a letter, but in UTF-8 it opens a multi-byte sequence, and the
    // quote after it cannot continue one.
    Write("latin1.json", "{\"PicCfg\":{\"TotalLayer\":\"1\",\"Layer1\":{\"PicX\":\"caf\xE9\"}}}");
    Write("text.json", "No.\tType");
    Write("total.json", "{\"PicCfg\":{\"TotalLayer\":\"100001\"}}");
  }

  // A file that cannot be read fails with the system's kind in Qt's words; a file that holds
  // no layer list with the reader's.
  void ReadFailuresHaveTheirKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<FailureKind>("kind");
    QTest::addColumn<int>("error_number");
    QTest::addColumn<QString>("words");
    // The third column is errno for a system failure; the rows about content expect 0.
    QTest::newRow("missing") << "missing.json" << FailureKind::kNoSuchFile << ENOENT
                             << "No such file or directory";
    QTest::newRow("a folder") << "folder" << FailureKind::kBadPath << EISDIR
                              << "file to open is a directory";
    QTest::newRow("not UTF-8") << "latin1.json" << FailureKind::kMalformed << 0
                               << "not UTF-8 text: invalid byte sequence at byte offset";
    QTest::newRow("not JSON") << "text.json" << FailureKind::kMalformed << 0 << "not JSON";
    QTest::newRow("too many layers")
        << "total.json" << FailureKind::kTooLarge << 0 << "\"TotalLayer\" is 100001";
  }
  void ReadFailuresHaveTheirKind() {
    QFETCH(QString, name);
    QFETCH(FailureKind, kind);
    QFETCH(int, error_number);
    QFETCH(QString, words);
    const Result<QVector<LayerRow>> read =
        ReadLayerFile(dir_.filePath(name), LayerFileEncoding::kUnicode);
    QVERIFY(!read);
    QCOMPARE(read.Why().kind, kind);
    QCOMPARE(read.Why().error_number, error_number);
    // Only the start is compared, so a row can stop before a varying part such as the byte offset.
    QVERIFY2(read.Why().detail.startsWith(words), qPrintable(read.Why().detail));
    QVERIFY(!MayPassOnRetry(read.Why()));
  }

  void WriteFailuresHaveTheirKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<FailureKind>("kind");
    QTest::newRow("JSON into a missing folder") << "missing/x.json" << FailureKind::kNoSuchFile;
    QTest::newRow("workbook into a missing folder") << "missing/x.zorv" << FailureKind::kNoSuchFile;
    QTest::newRow("JSON over a folder") << "folder.json" << FailureKind::kBadPath;
    QTest::newRow("neither kind") << "x.txt" << FailureKind::kBadPath;
  }
  void WriteFailuresHaveTheirKind() {
    QFETCH(QString, name);
    QFETCH(FailureKind, kind);
    // This runs for every row; mkpath also succeeds when the folder exists. The name ends in
    // .json, so the path itself must be what fails, not the extension.
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.json")));
    const Result<void> written = WriteLayerFile({RowOfCells({"1", "Txt"})}, dir_.filePath(name));
    QVERIFY(!written);
    QCOMPARE(written.Why().kind, kind);
    QVERIFY(!written.Why().detail.isEmpty());
  }

  void WrittenListReadsBack() {
    // The number cell is "1" because reading JSON numbers rows by position, so another number
    // would not compare equal.
    const QVector<LayerRow> rows{RowOfCells({"1", "Txt", "10"})};
    for (const QString& name : {QStringLiteral("list.json"), QStringLiteral("list.zorv")}) {
      const Result<void> written = WriteLayerFile(rows, dir_.filePath(name));
      QVERIFY2(written, qPrintable(FailureText(written)));
      const Result<QVector<LayerRow>> read =
          ReadLayerFile(dir_.filePath(name), LayerFileEncoding::kUnicode);
      QVERIFY2(read, qPrintable(FailureText(read)));
      QCOMPARE(*read, rows);
    }
  }

 private:
  void Write(const char* name, const QByteArray& bytes) {
    // Leaving the scope closes the file, so its bytes are on disk before a test reads it.
    QFile file(dir_.filePath(QString::fromLatin1(name)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
  }

  QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(LayerFileTest)
#include "layer_file_test.moc"
