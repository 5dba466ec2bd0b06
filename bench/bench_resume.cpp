// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Batches run again with `imarok render --resume`. The soak: 5,000 small photos, the batch killed
// with SIGKILL at 5 random moments and resumed each time; at the end every output must equal a
// clean run's bytes, no temporary file may be left, and the outputs written in all must stay
// within 5,000 plus what the kills caught in flight. Then --resume over the finished folder
// (target: under 2 s, nothing decoded), and four shards started together against one run over
// 1,000 1920 × 1080 JPEGs (target: at most 1.1 times the processor time).
// `bench_resume soak` and `bench_resume shards` run one part.
#include <signal.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "bench/batch_runs.h"
#include "bench/bench_images.h"
#include "bench/bench_table.h"
#include "bench/child_process.h"
#include "engine/process_setup.h"

namespace {

// Drives whole child processes of the render binary over photos in a temporary folder and judges
// them from outside, by output files, exit codes and processor time. Both parts lay the folder out
// alike: WritePhotos fills `in`, `kLayers` becomes layers.json, and Render builds the command
// lines from those two paths, so that runs differ in output folder and flags but not in input. The
// soak needs its uninterrupted run first, since that supplies both the reference bytes for
// Mismatches and the wall time from which the kill moments are drawn. When a set-up step or a
// needed run fails, a part returns false before its table is printed.
constexpr int kSoakPhotos = 5000;
constexpr int kKills = 5;
constexpr int kJobs = 2;
constexpr double kResumeTargetMs = 2000;
constexpr int kShardPhotos = 1000;
constexpr int kShards = 4;
constexpr double kShardTarget = 1.1;

const QByteArray kLayers =
    R"({"PicCfg":{"TotalLayer":"2","Layer1":{"PicType":"Txt","PicX":"8","PicY":"8","PicSize":"20",)"
    R"("PicColor":"16777215","PicT_Type":"1","PicT_Mode":"2","PicT_TF":"WenQuanYi Micro Hei",)"
    R"("PicT_Text":"© Imarok {counter}","PicT_Tp":"200","PicP_Zoom":"Null","PicP_Rotate":"Null",)"
    R"("PicE_Template":"1"},"Layer2":{"PicType":"Txt","PicX":"40","PicY":"60","PicSize":"14",)"
    R"("PicColor":"255","PicT_Type":"0","PicT_Mode":"2","PicT_TF":"WenQuanYi Micro Hei",)"
    R"("PicT_Text":"resumed","PicT_Tp":"255","PicP_Zoom":"Null","PicP_Rotate":"Null"}}})";

// Generates the picture once and changes one pixel in each copy, so that thousands of photos cost
// one generation and an encoding each. The names are padded to five digits, so name order is
// number order up to 99,999.
bool WritePhotos(const QString& folder, int count, const QSize& size) {
  if (!QDir().mkpath(folder)) return false;
  const QImage base = MakePhotoLikeImage(size, 7);
  for (int i = 0; i < count; ++i) {
    QImage photo = base;
    // The changed pixel walks along the rows, and the modulo on the row keeps it inside the image
    // for large counts. At 320 × 240, photo 4999 gets x 199, y 15 and red 135. setPixel detaches
    // the copy, so `base` stays as it was.
    photo.setPixel(i % size.width(), (i / size.width()) % size.height(), qRgb(i % 256, 0, 0));
    const QString path = QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 5, 10, QChar('0')));
    if (!WriteText(path, EncodeJpeg(photo, 90))) return false;
  }
  return true;
}

// `extra` goes last, behind a fixed head that contains "-j" and its value; BenchShards searches
// for that pair to change it.
QStringList Render(const QString& dir, const QString& out, const QStringList& extra) {
  return QStringList{"render",
                     "--layers",
                     QDir(dir).filePath("layers.json"),
                     QDir(dir).filePath("in"),
                     "--out",
                     out,
                     "-j",
                     QString::number(kJobs),
                     "--quiet"} +
         extra;
}

// The photos' outputs that differ from the clean run's, or are missing; files other than the
// outputs and the manifest (temporary files) count too.
int Mismatches(const QString& clean, const QString& soak) {
  // Two sweeps: the first, over the clean run's files, finds outputs that are missing or
  // different; the second, over the soak folder, finds what the clean run does not have.
  int mismatches = 0;
  // Listed without QDir::Hidden, so the clean run's own dot-named manifest is not compared byte
  // for byte.
  const QStringList clean_files = QDir(clean).entryList(QDir::Files);
  for (const QString& name : clean_files) {
    QFile a(QDir(clean).filePath(name));
    QFile b(QDir(soak).filePath(name));
    // An output the soak never produced fails to open and counts as a mismatch here, with the same
    // message as one whose bytes differ.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) ||
        a.readAll() != b.readAll()) {
      std::fprintf(stderr, "bench_resume: %s differs from the clean run's\n", qPrintable(name));
      // Both folders lie in a temporary directory that is deleted at the end, so IMAROK_BENCH_KEEP
      // names a place where the differing pairs survive. QFile::copy does not overwrite, so the
      // manifest is copied at the first mismatch and left alone at later ones.
      const QString kept = qEnvironmentVariable("IMAROK_BENCH_KEEP");
      if (!kept.isEmpty()) {
        QDir().mkpath(kept);
        QFile::copy(a.fileName(), QDir(kept).filePath("clean-" + name));
        QFile::copy(b.fileName(), QDir(kept).filePath("soak-" + name));
        QFile::copy(QDir(soak).filePath(".imarok-manifest.jsonl"), QDir(kept).filePath("manifest"));
      }
      ++mismatches;
    }
  }
  // Hidden files are included here, so a leftover whose name starts with a dot is found too.
  for (const QString& name : QDir(soak).entryList(QDir::Files | QDir::Hidden)) {
    if (clean_files.contains(name) || name == QLatin1String(".imarok-manifest.jsonl")) continue;
    std::fprintf(stderr, "bench_resume: %s left in the output folder\n", qPrintable(name));
    ++mismatches;
  }
  return mismatches;
}

bool BenchSoak(const QString& dir) {
  BenchTable table(QStringLiteral("Resume soak, %1 × 320×240 JPEG, -j %2, %3 kills")
                       .arg(kSoakPhotos)
                       .arg(kJobs)
                       .arg(kKills));
  if (!WritePhotos(QDir(dir).filePath("in"), kSoakPhotos, QSize(320, 240)) ||
      !WriteText(QDir(dir).filePath("layers.json"), kLayers)) {
    std::fprintf(stderr, "bench_resume: cannot write the photos\n");
    return false;
  }
  const QString clean = QDir(dir).filePath("clean");
  const std::optional<BenchSample> clean_run = RunChild(ImarokBinary(), Render(dir, clean, {}));
  if (!clean_run) return false;
  table.AddTime(QStringLiteral("clean run"), {clean_run->wall_ms, clean_run->cpu_ms, 1, false});

  // Killed at moments spread over what a whole run takes, then run to the end.
  const QString soak = QDir(dir).filePath("soak");
  QRandomGenerator random(2026);
  int written = 0;
  // Six rounds for five kills: rounds 0 to 4 are interrupted, and round 5 runs to its end and must
  // exit with 0.
  for (int kill = 0; kill <= kKills; ++kill) {
    QProcess run;
    run.start(ImarokBinary(), Render(dir, soak, {"--resume", "--progress", "json"}));
    if (!run.waitForStarted()) return false;
    if (kill < kKills) {
      // The upper bound is exclusive. A clean run of 60 s gives delays of 100 to 19,999 ms; one of
      // 300 ms would give a bound of 100 and an empty range, which qMax lifts to 200.
      const int after = random.bounded(100, qMax(200, static_cast<int>(clean_run->wall_ms / 3)));
      run.waitForFinished(after);
      // SIGKILL cannot be caught, so the child gets no chance to tidy up. The state check matters:
      // processId() is 0 for a process that is not running, and kill(0, ...) would signal the
      // bench's own process group.
      if (run.state() == QProcess::Running) ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    }
    if (!run.waitForFinished(-1)) return false;
    // Matches the compact JSON spelling exactly; a space after the colon would make the count 0.
    // What a killed run had already sent through the pipe is counted as well.
    written += static_cast<int>(run.readAllStandardOutput().count("\"status\":\"written\""));
    if (kill == kKills && run.exitCode() != 0) return false;
  }
  const int mismatches = Mismatches(clean, soak);
  table.AddNote(QStringLiteral("outputs written over all runs"),
                QStringLiteral("%1 (bound %2 + %3 kills × in flight)")
                    .arg(written)
                    .arg(kSoakPhotos)
                    .arg(kKills));
  table.AddRatio(QStringLiteral("outputs unlike the clean run's, or extra files"), mismatches,
                 QStringLiteral("0"), mismatches == 0);

  // Over the finished folder: the manifest is read and the outputs looked at, nothing decoded.
  QVector<BenchSample> samples;
  for (int i = 0; i < 3; ++i) {
    const std::optional<BenchSample> again =
        RunChild(ImarokBinary(), Render(dir, soak, {"--resume"}));
    if (!again) return false;
    samples.append(*again);
  }
  std::sort(samples.begin(), samples.end(),
            [](const BenchSample& a, const BenchSample& b) { return a.wall_ms < b.wall_ms; });
  // The median by wall time of the three runs; its processor time comes from that same run.
  const BenchSample resume = samples[1];
  table.AddTime(QStringLiteral("--resume over the finished folder"),
                {resume.wall_ms, resume.cpu_ms, 3, false});
  table.AddRatio(QStringLiteral("its wall time / 2 s"), resume.wall_ms / kResumeTargetMs,
                 QStringLiteral("<= 1"), resume.wall_ms <= kResumeTargetMs);
  return table.Print() && mismatches == 0;
}

bool BenchShards(const QString& dir) {
  BenchTable table(QStringLiteral("Shards, %1 × 1920×1080 JPEG: one run at -j %2 vs %3 shards "
                                  "started together at -j 1")
                       .arg(kShardPhotos)
                       .arg(kJobs)
                       .arg(kShards));
  if (!WritePhotos(QDir(dir).filePath("in"), kShardPhotos, QSize(1920, 1080)) ||
      !WriteText(QDir(dir).filePath("layers.json"), kLayers)) {
    std::fprintf(stderr, "bench_resume: cannot write the photos\n");
    return false;
  }
  const std::optional<BenchSample> whole =
      RunChild(ImarokBinary(), Render(dir, QDir(dir).filePath("whole"), {}));
  if (!whole) return false;
  table.AddTime(QStringLiteral("(1) one run"), {whole->wall_ms, whole->cpu_ms, 1, false});

  const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  // RUSAGE_CHILDREN adds up every child reaped since the bench started, the single run and the
  // soak's included, so only the difference between two readings belongs to the shards.
  const auto children_ms = [&ms] {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return ms(usage.ru_utime) + ms(usage.ru_stime);
  };
  const double before = children_ms();
  QElapsedTimer timer;
  timer.start();
  QVector<QProcess*> shards;
  // Parent of the shard processes: leaving the function by any path deletes them, while the vector
  // merely holds pointers.
  QObject owner;
  for (int shard = 0; shard < kShards; ++shard) {
    auto* process = new QProcess(&owner);
    QStringList arguments = Render(dir, QDir(dir).filePath("sharded"),
                                   {"--shard", QStringLiteral("%1/%2").arg(shard).arg(kShards)});
    // Turns "-j 2" into "-j 1". This relies on Render always passing "-j": without it indexOf
    // gives -1, and "render" at index 0 would be overwritten.
    arguments.replace(arguments.indexOf("-j") + 1, "1");
    process->start(ImarokBinary(), arguments);
    shards.append(process);
  }
  bool all_done = true;
  for (QProcess* process : shards) {
    // `all_done` stands last so that a failed shard does not short-circuit the wait for the
    // others; a shard not yet reaped would be missing from the processor time read below.
    all_done = process->waitForFinished(-1) && process->exitCode() == 0 && all_done;
  }
  const double wall = timer.nsecsElapsed() / 1e6;
  // The shards' processor time, as the system counts it for this process's reaped children.
  const double children_cpu = children_ms() - before;
  table.AddTime(QStringLiteral("(2) %1 shards").arg(kShards), {wall, children_cpu, 1, !all_done});
  // Compares work done, not elapsed time: if the single run used 100 s of processor time, the
  // shards together may use 110 s.
  const double ratio = children_cpu / whole->cpu_ms;
  table.AddRatio(QStringLiteral("(2) / (1) processor time"), ratio,
                 QStringLiteral("<= %1").arg(kShardTarget), ratio <= kShardTarget);
  return table.Print() && all_done;
}

}  // namespace

int main(int argc, char** argv) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  bool met = true;
  if (mode.isEmpty() || mode == QLatin1String("soak")) {
    // Each part has its own directory, since both write `in` and layers.json; in a shared one the
    // shards would also render the soak's small photos. The block deletes it before the next part
    // starts.
    QTemporaryDir dir;
    met = dir.isValid() && BenchSoak(dir.path()) && met;
  }
  if (mode.isEmpty() || mode == QLatin1String("shards")) {
    QTemporaryDir dir;
    // `met` comes last, so the shards still run after a soak that missed its target, and the exit
    // code covers both.
    met = dir.isValid() && BenchShards(dir.path()) && met;
  }
  return met ? 0 : 1;
}
