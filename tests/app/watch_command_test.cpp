// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <signal.h>

#include <QBuffer>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "cli_fixtures.h"
#include "full_disk.h"

namespace {

// A watch running as its own process, its output read as it comes.
class WatchRun {
 public:
  explicit WatchRun(const QStringList& arguments) {
    process_.start(QStringLiteral(IMAROK_BINARY), QStringList{"watch"} + arguments);
  }
  ~WatchRun() {
    if (process_.state() != QProcess::NotRunning) {
      process_.kill();
      process_.waitForFinished(10'000);
    }
  }

  // Waits until the standard output holds `count` lines with `text`; false after `ms`.
  bool WaitFor(const QString& text, int count = 1, int ms = 30'000) {
    const QDeadlineTimer deadline(ms);
    while (out_.count(text) < count) {
      if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return false;
      process_.waitForReadyRead(100);
      Drain();
    }
    return true;
  }
  bool WaitForError(const QString& text, int ms = 30'000) {
    const QDeadlineTimer deadline(ms);
    while (!err_.contains(text)) {
      if (deadline.hasExpired() || process_.state() == QProcess::NotRunning) return false;
      process_.waitForReadyRead(100);
      Drain();
    }
    return true;
  }
  // Lets the watch run for `ms` and returns what it printed meanwhile.
  QString OutputWithin(int ms) {
    const qsizetype from = out_.size();
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      process_.waitForReadyRead(50);
      Drain();
    }
    return out_.mid(from);
  }
  int Stop(int signal_number) {
    ::kill(static_cast<pid_t>(process_.processId()), signal_number);
    process_.waitForFinished(30'000);
    Drain();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  }
  int Finish() {
    process_.waitForFinished(30'000);
    Drain();
    return process_.exitCode();
  }
  const QString& Out() const { return out_; }
  const QString& Err() const { return err_; }

 private:
  void Drain() {
    out_ += QString::fromUtf8(process_.readAllStandardOutput());
    err_ += QString::fromUtf8(process_.readAllStandardError());
  }
  QProcess process_;
  QString out_;
  QString err_;
};

}  // namespace

class WatchCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir().mkpath(Path("in")));
    // The counter shows the order the watch marks photos in.
    QVERIFY(WriteFile(
        Path("layers.json"),
        LayerListJson({TextLayerJson(1, QStringLiteral("No. {counter}"), 2, 2)}).toUtf8()));
  }

  // Photos there at the start and photos that arrive later are each marked once, complete, with
  // the bytes render writes; a restarted watch does nothing twice and goes on counting.
  void MarksEachPhotoOnce() {
    QVERIFY(Photo(60, 40, 1).save(Path("in/a.png")));
    const QStringList arguments{"--layers", Path("layers.json"), "--out", Path("out"), "-j",
                                "2",        Path("in")};
    {
      WatchRun watch(arguments);
      QVERIFY2(watch.WaitFor(" -> "), qPrintable(watch.Err()));
      // Written slowly: half, a pause, the rest, then closed.
      const QByteArray slow = ImageBytes(Photo(60, 40, 2), "png");
      QFile file(Path("in/b.png"));
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write(slow.left(slow.size() / 2)) > 0);
      file.flush();
      QVERIFY(watch.OutputWithin(1500).isEmpty());
      QVERIFY(file.write(slow.mid(slow.size() / 2)) > 0);
      file.close();
      QVERIFY2(watch.WaitFor(" -> ", 2), qPrintable(watch.Err()));
      // Moved in from a partial download; hidden and partial files are left alone.
      QVERIFY(Photo(60, 40, 3).save(Path("in/c.png.part"), "PNG"));
      QVERIFY(Photo(60, 40, 4).save(Path("in/.hidden.png")));
      QVERIFY(QFile::rename(Path("in/c.png.part"), Path("in/c.png")));
      QVERIFY2(watch.WaitFor(" -> ", 3), qPrintable(watch.Err()));
      QCOMPARE(watch.Stop(SIGTERM), 143);
      QCOMPARE(watch.Out().count(" -> "), 3);
    }
    QCOMPARE(FilesIn(Path("out")),
             (QStringList{".imarok-manifest.jsonl", "a.png", "b.png", "c.png"}));
    // The bytes render writes: it numbers the photos by name, as the watch met them here.
    const CommandRun render =
        Run({"render", "--layers", Path("layers.json"), Path("in"), "--out", Path("render")});
    QCOMPARE(render.status, 0);
    for (const QString name : {"a.png", "b.png", "c.png"}) {
      QCOMPARE(ReadFile(Path("out/") + name), ReadFile(Path("render/") + name));
    }

    WatchRun again(arguments);
    QVERIFY(again.WaitForError("Watching"));
    QVERIFY(again.OutputWithin(1500).isEmpty());
    QVERIFY(Photo(60, 40, 5).save(Path("in/d.png")));
    QVERIFY2(again.WaitFor(" -> "), qPrintable(again.Err()));
    QCOMPARE(again.Stop(SIGINT), 130);
    const QByteArray manifest = ReadFile(Path("out/.imarok-manifest.jsonl"));
    for (const char* number : {"\"number\":0", "\"number\":1", "\"number\":2", "\"number\":3"}) {
      QVERIFY2(manifest.contains(number), manifest.constData());
    }
  }

  // Where the kernel tells nothing, the folder is read now and then and a file is taken once its
  // size stayed put; a folder that vanishes is said and watched again when it returns.
  void PollsAndWaitsForVanishedFolders() {
    WatchRun watch(
        {"--layers", Path("layers.json"), "--out", Path("out"), "--poll", "1", Path("in")});
    QVERIFY(watch.WaitForError("Watching"));
    QVERIFY(Photo(30, 20, 1).save(Path("in/p.png")));
    QVERIFY2(watch.WaitFor(" -> "), qPrintable(watch.Err()));
    QVERIFY(QDir(Path("in")).removeRecursively());
    QVERIFY2(watch.WaitForError("the folder is gone"), qPrintable(watch.Err()));
    QVERIFY(QDir().mkpath(Path("in")));
    QVERIFY(Photo(30, 20, 2).save(Path("in/q.png")));
    QVERIFY2(watch.WaitForError("the folder is back"), qPrintable(watch.Err()));
    QVERIFY2(watch.WaitFor(" -> ", 2), qPrintable(watch.Err()));
    QCOMPARE(watch.Stop(SIGTERM), 143);
  }

  // Sub-folders with --recursive, the output folder inside the watched one left alone.
  void WatchesSubFolders() {
    WatchRun watch(
        {"--layers", Path("layers.json"), "--out", Path("in/out"), "--recursive", Path("in")});
    QVERIFY(watch.WaitForError("Watching"));
    QVERIFY(QDir().mkpath(Path("in/day1")));
    QThread::msleep(200);
    QVERIFY(Photo(30, 20, 1).save(Path("in/day1/s.png")));
    QVERIFY2(watch.WaitFor(" -> "), qPrintable(watch.Err()));
    QVERIFY(watch.OutputWithin(1500).count(" -> ") == 0);  // its own output is not taken
    QCOMPARE(watch.Stop(SIGTERM), 143);
    // As render --recursive writes it: into the same sub-folder.
    QVERIFY(QFile::exists(Path("in/out/day1/s.png")));
  }

  // A full disk stops marking with the reason, exit 75, no partial file left.
  void StopsOnAFullDisk() {
    FullDisk disk(Path("full"), 600);
    QVERIFY(Photo(200, 200, 1).save(Path("in/big.png")));
    disk.Begin();
    WatchRun watch({"--layers", Path("layers.json"), "--out", Path("full"), Path("in")});
    QThread::msleep(300);  // the child took the limit with it
    disk.End();
    QCOMPARE(watch.Finish(), 75);
    QVERIFY2(watch.Err().contains(disk.Reason()), qPrintable(watch.Err()));
    QCOMPARE(disk.Files(), QStringList{".imarok-manifest.jsonl"});
  }

  void Refuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::newRow("no output") << QStringList{"--layers", "{dir}/layers.json", "{dir}/in"} << 2
                               << "watch needs --out DIR.";
    QTest::newRow("-o") << QStringList{"--layers", "{dir}/layers.json", "{dir}/in", "-o",
                                       "{dir}/x.png"}
                        << 2 << "watch writes into --out DIR, not -o.";
    QTest::newRow("poll 0") << QStringList{"--layers", "{dir}/layers.json", "--poll",
                                           "0",        "{dir}/in",          "--out",
                                           "{dir}/o"}
                            << 2 << "--poll must be a number of seconds from 1 to 3600.";
    QTest::newRow("shard") << QStringList{"--layers", "{dir}/layers.json", "--shard",
                                          "0/2",      "{dir}/in",          "--out",
                                          "{dir}/o"}
                           << 2 << "watch takes no --shard.";
    QTest::newRow("missing folder")
        << QStringList{"--layers", "{dir}/layers.json", "{dir}/nowhere", "--out", "{dir}/o"} << 1
        << "nowhere: No such file or directory";
    QTest::newRow("a file, not a folder")
        << QStringList{"--layers", "{dir}/layers.json", "{dir}/layers.json", "--out", "{dir}/o"}
        << 1 << "layers.json: not a folder";
    QTest::newRow("output cannot be made")
        << QStringList{"--layers", "{dir}/layers.json", "{dir}/in", "--out", "{dir}/layers.json/o"}
        << 1 << "cannot create the folder";
    QTest::newRow("output is the watched folder")
        << QStringList{"--layers", "{dir}/layers.json", "{dir}/in", "--out", "{dir}/in"} << 1
        << "the output folder cannot be a watched folder";
  }

  void Refuses() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    arguments.replaceInStrings("{dir}", dir_->path());
    const CommandRun run = Run(QStringList{"watch"} + arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
  }

 private:
  QString Path(const QString& name) const { return dir_->filePath(name); }
  static QByteArray ImageBytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
  }

  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(WatchCommandTest)
#include "watch_command_test.moc"
