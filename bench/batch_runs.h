// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "bench/bench_timer.h"

/// The imarok program the batch benchmarks run: this build's, or the one named by the environment
/// variable IMAROK_BENCH_BINARY (another build, for before-and-after figures on the same files).
QString ImarokBinary();

/// A batch's timing and size.
struct Throughput {
  BenchTiming timing;
  int images = 0;
  double PerSecond() const { return timing.failed ? 0 : images * 1000.0 / timing.wall_ms; }
};

/// The run of median wall time (any failed run fails the whole).
Throughput Median(QVector<Throughput> runs);

/// "12.3 images/s", or "failed".
QString Rate(const Throughput& run);
/// Wall and processor seconds, and how many runs the median is of.
QString Detail(const Throughput& run);

/// Writes the bytes to the file; false when it cannot.
bool WriteText(const QString& path, const QByteArray& bytes);

/// The files directly in a folder.
int CountFiles(const QString& folder);

/// Runs a whole batch `runs` times into a fresh `out_dir` each time; a run that leaves fewer
/// outputs than `images` fails.
Throughput MeasureBatch(int images, const QString& out_dir,
                        const std::function<std::optional<BenchSample>()>& run_once, int runs);

/// `imarok render` of a folder with the layers at -j `jobs`, without a progress line.
QStringList RenderArguments(const QString& layers, const QString& in, const QString& out, int jobs,
                            const QString& quality);
