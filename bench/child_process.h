#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "bench/bench_timer.h"

/// What one run of a child process cost.
struct ChildRun {
  BenchSample time;     ///< wall time, and the child's user + system time
  qint64 peak_rss = 0;  ///< the child's peak resident size in bytes
};

/// Runs a program with arguments and waits for it. Nullopt when it cannot be started or does
/// not exit with status 0.
std::optional<ChildRun> RunChild(const QString& program, const QStringList& arguments);

/// The path of this program, for running it again as a child (a measurement in a clean process).
QString SelfPath();
