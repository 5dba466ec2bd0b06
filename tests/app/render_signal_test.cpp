// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The real program, signalled in the middle of a batch.
#include <signal.h>
#include <sys/resource.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "cli_fixtures.h"

class RenderSignalTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath("in"));
    for (int i = 0; i < kImages; ++i) {
      QVERIFY(Photo(640, 480, i)
                  .save(dir_.filePath(QStringLiteral("in/p%1.png").arg(i, 3, 10, QChar('0')))));
    }
    QVERIFY(WriteFile(dir_.filePath("layers.json"),
                      LayerListJson({TextLayerJson(1, QStringLiteral("stop"), 4, 4)}).toUtf8()));
  }

  void StopsCleanly_data() {
    QTest::addColumn<int>("signal_number");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name");
    QTest::newRow("SIGINT") << SIGINT << 130 << "SIGINT";
    QTest::newRow("SIGTERM") << SIGTERM << 143 << "SIGTERM";
  }

  // Signalled once the first image is written: the images in flight are finished, no file is
  // left half-written or under a temporary name, and every output is reported.
  void StopsCleanly() {
    QFETCH(int, signal_number);
    QFETCH(int, status);
    QFETCH(QString, name);
    const QString out = dir_.filePath(name);
    QProcess imarok;
    imarok.start(QStringLiteral(IMAROK_BINARY),
                 {"render", "--layers", dir_.filePath("layers.json"), dir_.filePath("in"), "--out",
                  out, "-j", "1", "--progress", "json"});
    QVERIFY(imarok.waitForStarted());
    QVERIFY(imarok.waitForReadyRead(60'000));
    QCOMPARE(::kill(static_cast<pid_t>(imarok.processId()), signal_number), 0);
    QVERIFY(imarok.waitForFinished(60'000));

    QCOMPARE(imarok.exitStatus(), QProcess::NormalExit);
    QCOMPARE(imarok.exitCode(), status);
    const QString err = QString::fromUtf8(imarok.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("Stopped by %1: ").arg(name)), qPrintable(err));
    const QStringList reported =
        QString::fromUtf8(imarok.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList written = FilesIn(out);
    QVERIFY2(!written.isEmpty() && written.size() < kImages, qPrintable(written.join(' ')));
    // Each reported line names a finished output; nothing else is in the folder.
    QCOMPARE(written.size(), reported.size());
    for (const QString& file : written) {
      QVERIFY2(file.endsWith(".png"), qPrintable(file));
      QCOMPARE(QImage(QDir(out).filePath(file)).size(), QSize(640, 480));
    }
  }

  // Beyond the file size limit a write fails with the system's reason; the program is not ended
  // by the limit's signal, and no file, not even a temporary one, is left. A limit, as a quota,
  // may be raised or met elsewhere: the run may pass on a retry (75).
  void FileSizeLimitFailsTheWrite() {
    const QString out = dir_.filePath("limited");
    QProcess imarok;
    imarok.setChildProcessModifier([] {
      const rlimit limit{16 * 1024, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    imarok.start(QStringLiteral(IMAROK_BINARY),
                 {"render", "--layers", dir_.filePath("layers.json"), dir_.filePath("in/p000.png"),
                  "--out", out, "--quiet"});
    QVERIFY(imarok.waitForFinished(60'000));
    QCOMPARE(imarok.exitStatus(), QProcess::NormalExit);
    QCOMPARE(imarok.exitCode(), kExitTempFail);
    const QString err = QString::fromUtf8(imarok.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral(": cannot write %1: %2")
                              .arg(QDir(out).filePath("p000.png"),
                                   QString::fromLocal8Bit(std::strerror(EFBIG)))),
             qPrintable(err));
    QCOMPARE(FilesIn(out), QStringList());
  }

 private:
  static constexpr int kImages = 60;
  QTemporaryDir dir_;
};

QTEST_MAIN(RenderSignalTest)
#include "render_signal_test.moc"
