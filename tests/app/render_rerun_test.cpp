// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The real program spread and stopped as batch tools do: shards run by GNU parallel, and a shard
// killed outright and run again with --resume.
#include <signal.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "batch/render_manifest.h"
#include "cli_fixtures.h"

namespace {

// The inputs a --progress json output reports with this status, by file name.
QStringList Reported(const QByteArray& out, const QString& status) {
  QStringList inputs;
  for (const QByteArray& line : out.split('\n')) {
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    if (object.value("status").toString() == status) {
      inputs << QFileInfo(object.value("input").toString()).fileName();
    }
  }
  return inputs;
}

// The inputs a manifest has a line for, by file name, as often as it has them.
QStringList InManifest(const QString& path) {
  QStringList inputs;
  for (const QByteArray& line : ReadFile(path).split('\n')) {
    const QJsonObject object = QJsonDocument::fromJson(line).object();
    if (object.contains("input")) inputs << QFileInfo(object.value("input").toString()).fileName();
  }
  return inputs;
}

}  // namespace

class RenderRerunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkpath("in"));
    for (int i = 0; i < kPhotos; ++i) {
      QVERIFY(
          Photo(160, 120, i).save(Path(QStringLiteral("in/p%1.png").arg(i, 3, 10, QChar('0')))));
    }
    QVERIFY(WriteFile(Path("layers.json"),
                      LayerListJson({TextLayerJson(1, QStringLiteral("again"), 4, 4)}).toUtf8()));
  }

  // Four shards at once under GNU parallel write every photo exactly once.
  void ParallelShardsWriteEachPhotoOnce() {
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    if (parallel.isEmpty()) QSKIP("GNU parallel is not installed (scripts/test installs it)");
    QProcess run;
    run.start(parallel, {"--will-cite", "--halt", "never", QStringLiteral(IMAROK_BINARY), "render",
                         "--layers", Path("layers.json"), Path("in"), "--out", Path("parallel"),
                         "--shard", "{}/4", "--progress", "json", ":::", "0", "1", "2", "3"});
    QVERIFY(run.waitForFinished(120'000));
    QCOMPARE(run.exitCode(), 0);
    QStringList written = Reported(run.readAllStandardOutput(), "written");
    QCOMPARE(written.size(), kPhotos);
    written.removeDuplicates();
    QCOMPARE(written.size(), kPhotos);
    QCOMPARE(FilesIn(Path("parallel")).filter(".png").size(), kPhotos);
  }

  // A shard killed outright mid-run and run again with --resume: every output is whole, none that
  // the first run recorded is rendered again, and no temporary file is left.
  void KilledShardResumes() {
    const QStringList arguments = {
        "render",  "--layers", Path("layers.json"), Path("in"),   "--out", Path("killed"),
        "--shard", "1/2",      "--resume",          "--progress", "json",  "-j",
        "2"};
    QProcess first;
    first.start(QStringLiteral(IMAROK_BINARY), arguments);
    QVERIFY(first.waitForStarted());
    // Killed once a few outputs are reported, with more in flight.
    QByteArray reported;
    while (reported.count('\n') < 5 && first.waitForReadyRead(60'000)) {
      reported += first.readAllStandardOutput();
    }
    QCOMPARE(::kill(static_cast<pid_t>(first.processId()), SIGKILL), 0);
    QVERIFY(first.waitForFinished(60'000));
    const QString manifest = Path("killed/" + ManifestFileName({1, 2}));
    const QStringList recorded = InManifest(manifest);
    QVERIFY(!recorded.isEmpty());

    QProcess second;
    second.start(QStringLiteral(IMAROK_BINARY), arguments);
    QVERIFY(second.waitForFinished(120'000));
    QCOMPARE(second.exitCode(), 0);
    const QByteArray out = second.readAllStandardOutput();
    const QStringList rendered_again = Reported(out, "written");
    for (const QString& input : recorded)
      QVERIFY2(!rendered_again.contains(input), qPrintable(input));
    QCOMPARE(Reported(out, "skipped").size(), recorded.size());

    // The share's every photo once in the manifest, whole on disk, and nothing else there.
    QStringList all = InManifest(manifest);
    all.sort();
    QCOMPARE(all.size(), recorded.size() + rendered_again.size());
    all.removeDuplicates();
    QCOMPARE(all.size(), recorded.size() + rendered_again.size());
    const QStringList files = FilesIn(Path("killed"));
    QCOMPARE(files.size(), all.size() + 1);
    for (const QString& file : files) {
      if (file == ManifestFileName({1, 2})) continue;
      QVERIFY2(all.contains(file), qPrintable(file));
      QCOMPARE(QImage(Path("killed/" + file)).size(), QSize(160, 120));
    }
  }

  // Two runs without shards racing over one folder: both end well, every output is whole, and
  // every line of their one manifest stands apart.
  void TwoRunsRaceOverOneFolder() {
    const QStringList arguments = {"render", "--layers",    Path("layers.json"), Path("in"),
                                   "--out",  Path("raced"), "--resume",          "-j",
                                   "1",      "--quiet"};
    QProcess one;
    QProcess two;
    one.start(QStringLiteral(IMAROK_BINARY), arguments);
    two.start(QStringLiteral(IMAROK_BINARY), arguments);
    QVERIFY(one.waitForFinished(120'000));
    QVERIFY(two.waitForFinished(120'000));
    QCOMPARE(one.exitCode(), 0);
    QCOMPARE(two.exitCode(), 0);
    const QStringList files = FilesIn(Path("raced"));
    QCOMPARE(files.size(), kPhotos + 1);
    for (const QString& file : files) {
      if (file == ManifestFileName({})) continue;
      QCOMPARE(QImage(Path("raced/" + file)).size(), QSize(160, 120));
    }
    QStringList recorded = InManifest(Path("raced/" + ManifestFileName({})));
    const int lines = static_cast<int>(ReadFile(Path("raced/" + ManifestFileName({}))).count('\n'));
    QCOMPARE(recorded.size(), lines);  // no line was cut into another
    recorded.removeDuplicates();
    QCOMPARE(recorded.size(), kPhotos);
  }

 private:
  static constexpr int kPhotos = 200;

  QString Path(const QString& relative) const { return dir_.filePath(relative); }

  QTemporaryDir dir_;
};

QTEST_MAIN(RenderRerunTest)
#include "render_rerun_test.moc"
