// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "bench/batch_runs.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>

// Runs whole batches, checks that each left the expected number of files, and turns the timings
// into text for the benchmark tables. MeasureBatch wraps the caller's run with the emptying and
// counting of the output folder; Median then joins results measured one at a time, so that
// programs can take turns.
QString ImarokBinary() {
  const QString chosen = qEnvironmentVariable("IMAROK_BENCH_BINARY");
  return chosen.isEmpty() ? QStringLiteral(IMAROK_BINARY) : chosen;
}

Throughput Median(QVector<Throughput> runs) {
  const bool failed = std::any_of(runs.begin(), runs.end(),
                                  [](const Throughput& run) { return run.timing.failed; });
  std::sort(runs.begin(), runs.end(), [](const Throughput& a, const Throughput& b) {
    return a.timing.wall_ms < b.timing.wall_ms;
  });
  // Needs at least one run. Of 5 runs this is the third fastest; of 4, the slower of the middle
  // two.
  Throughput median = runs[runs.size() / 2];
  median.timing.runs = static_cast<int>(runs.size());
  median.timing.failed = failed;
  return median;
}

QString Rate(const Throughput& run) {
  if (run.timing.failed) return QStringLiteral("failed");
  return QStringLiteral("%1 images/s").arg(run.PerSecond(), 0, 'f', 1);
}

QString Detail(const Throughput& run) {
  return QStringLiteral("%1 s wall, %2 s cpu, median of %3")
      .arg(run.timing.wall_ms / 1000, 0, 'f', 2)
      .arg(run.timing.cpu_ms / 1000, 0, 'f', 2)
      .arg(run.timing.runs);
}

// QSaveFile replaces the target only on commit, so a failed write leaves an earlier file as it
// was.
bool WriteText(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

int CountFiles(const QString& folder) {
  return static_cast<int>(QDir(folder).entryList(QDir::Files).size());
}

Throughput MeasureBatch(int images, const QString& out_dir,
                        const std::function<std::optional<BenchSample>()>& run_once, int runs) {
  Throughput result;
  result.images = images;
  result.timing = MeasureSamples(
      runs,
      [&]() -> std::optional<BenchSample> {
        // Files of an earlier run would otherwise be counted as this run's outputs.
        QDir(out_dir).removeRecursively();
        QDir().mkpath(out_dir);
        const std::optional<BenchSample> run = run_once();
        // The count must match exactly: extra files fail the run as well.
        if (!run || CountFiles(out_dir) != images) return std::nullopt;
        return run;
      },
      false);
  return result;
}

// Callers append further options, such as --shard, to the end of this list.
QStringList RenderArguments(const QString& layers, const QString& in, const QString& out, int jobs,
                            const QString& quality) {
  return {QStringLiteral("render"),
          QStringLiteral("--layers"),
          layers,
          in,
          QStringLiteral("--out"),
          out,
          QStringLiteral("--quality"),
          quality,
          QStringLiteral("-j"),
          QString::number(jobs),
          QStringLiteral("--quiet")};
}
