// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The watch folder and the presets. A photo written slowly (half, a pause of 2 s, the rest) must
// be marked within 2 s of being closed; 200 photos copied in at once must each be marked once;
// `imarok presets` over 500 presets must answer within 0.5 s.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "bench/batch_runs.h"
#include "bench/bench_images.h"
#include "bench/bench_table.h"
#include "bench/child_process.h"
#include "engine/process_setup.h"

namespace {

constexpr int kCopied = 200;
constexpr int kPresets = 500;
constexpr double kSlowTargetMs = 2000;
constexpr double kPresetsTargetMs = 500;

const QByteArray kLayers =
    R"({"PicCfg":{"TotalLayer":"1","Layer1":{"PicType":"Txt","PicX":"8","PicY":"8","PicSize":"20",)"
    R"("PicColor":"16777215","PicT_Type":"1","PicT_Mode":"2","PicT_TF":"WenQuanYi Micro Hei",)"
    R"("PicT_Text":"© Imarok {counter}","PicT_Tp":"200","PicP_Zoom":"Null","PicP_Rotate":"Null",)"
    R"("PicE_Template":"1"}}})";

// A running watch; counts the photos it reports marked.
class Watch {
 public:
  Watch(const QString& layers, const QString& out, const QString& folder) {
    process_.start(ImarokBinary(), {"watch", "--layers", layers, "--out", out, "-j", "2", folder});
  }
  ~Watch() {
    process_.terminate();
    process_.waitForFinished(30'000);
  }
  bool Started() { return WaitForError("Watching", 30'000); }
  // Waits until `count` photos were reported marked; the wall time it took, or -1.
  double WaitForMarked(int count, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (out_.count(" -> ") < count) {
      if (clock.elapsed() > ms || process_.state() == QProcess::NotRunning) return -1;
      process_.waitForReadyRead(20);
      out_ += QString::fromUtf8(process_.readAllStandardOutput());
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
  }
  int Marked() {
    process_.waitForReadyRead(200);
    out_ += QString::fromUtf8(process_.readAllStandardOutput());
    return static_cast<int>(out_.count(" -> "));
  }

 private:
  bool WaitForError(const QString& text, int ms) {
    QDeadlineTimer deadline(ms);
    while (!err_.contains(text)) {
      if (deadline.hasExpired()) return false;
      process_.waitForReadyRead(50);
      err_ += QString::fromUtf8(process_.readAllStandardError());
    }
    return true;
  }
  QProcess process_;
  QString out_;
  QString err_;
};

}  // namespace

int main(int argc, char* argv[]) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  const QString layers = QDir(dir.path()).filePath("layers.json");
  if (!dir.isValid() || !WriteText(layers, kLayers)) return 1;
  const QString in = QDir(dir.path()).filePath("in");
  const QString staged = QDir(dir.path()).filePath("staged");
  QDir().mkpath(in);
  QDir().mkpath(staged);
  const QByteArray photo = EncodeJpeg(MakePhotoLikeImage(QSize(1920, 1080), 3), 90);
  BenchTable table(QStringLiteral("watch folder and presets (1920 x 1080 JPEGs, -j 2)"));

  Watch watch(layers, QDir(dir.path()).filePath("out"), in);
  if (!watch.Started()) return 1;
  // Written slowly: half, 2 s, the rest; timed from the close.
  QFile slow(QDir(in).filePath("slow.jpg"));
  if (!slow.open(QIODevice::WriteOnly)) return 1;
  slow.write(photo.left(photo.size() / 2));
  slow.flush();
  QThread::sleep(2);
  slow.write(photo.mid(photo.size() / 2));
  slow.close();
  const double slow_ms = watch.WaitForMarked(1, 30'000);
  table.AddNote(QStringLiteral("slow photo marked after its close"),
                QStringLiteral("%1 ms").arg(slow_ms, 0, 'f', 0));
  table.AddRatio(QStringLiteral("  of the 2 s allowed"), slow_ms / kSlowTargetMs,
                 QStringLiteral("<= 1.00"), slow_ms >= 0 && slow_ms <= kSlowTargetMs);

  // 200 photos moved in at once, as a sync tool lands them.
  for (int i = 0; i < kCopied; ++i) {
    if (!WriteText(QDir(staged).filePath(QStringLiteral("c%1.jpg").arg(i, 3, 10, QChar('0'))),
                   photo)) {
      return 1;
    }
  }
  QElapsedTimer copied;
  copied.start();
  for (const QString& name : QDir(staged).entryList(QDir::Files)) {
    QFile::rename(QDir(staged).filePath(name), QDir(in).filePath(name));
  }
  const double all_ms = watch.WaitForMarked(1 + kCopied, 600'000);
  const int marked = watch.Marked();
  table.AddNote(QStringLiteral("200 photos moved in: all marked after"),
                QStringLiteral("%1 ms (%2 ms a photo)")
                    .arg(all_ms, 0, 'f', 0)
                    .arg(all_ms / kCopied, 0, 'f', 1));
  table.AddRatio(QStringLiteral("  photos marked, per photo moved in"),
                 static_cast<double>(marked - 1) / kCopied, QStringLiteral("= 1.00"),
                 marked - 1 == kCopied);

  // imarok presets over 500 presets.
  const QString data = QDir(dir.path()).filePath("data");
  const QString presets = QDir(data).filePath("imarok/presets");
  QDir().mkpath(presets);
  for (int i = 0; i < kPresets; ++i) {
    QByteArray text = kLayers;
    text.chop(1);
    text += R"(,"Output":{"format":"jpg","quality":85,"suffix":"_web","strip-gps":true}})";
    WriteText(QDir(presets).filePath(QStringLiteral("preset %1.json").arg(i)), text);
  }
  qputenv("XDG_DATA_HOME", data.toUtf8());
  // Its listing is read, not shown: the time is the program's, not the terminal's.
  const BenchTiming listing = MeasureSamples(5, []() -> std::optional<BenchSample> {
    QElapsedTimer clock;
    clock.start();
    if (!RunChildForOutput(ImarokBinary(), {"presets"})) return std::nullopt;
    return BenchSample{static_cast<double>(clock.nsecsElapsed()) / 1e6, 0};
  });
  table.AddTime(QStringLiteral("imarok presets, 500 presets (wall)"), listing);
  table.AddRatio(QStringLiteral("  of the 0.5 s allowed"), listing.wall_ms / kPresetsTargetMs,
                 QStringLiteral("<= 1.00"), !listing.failed && listing.wall_ms <= kPresetsTargetMs);
  return table.Print() ? 0 : 1;
}
