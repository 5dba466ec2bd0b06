// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "bench/child_process.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <chrono>
#include <vector>

// Starts programs for the benchmarks and reads this process's own memory peak. RunChild spawns and
// waits by system call, because wait4 also reports the processor time of that one child;
// RunChildForOutput uses QProcess to collect the output and times nothing.
extern char** environ;

namespace {

// 1 s and 250000 µs give 1250 ms.
double Ms(const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; }

}  // namespace

std::optional<BenchSample> RunChild(const QString& program, const QStringList& arguments) {
  std::vector<QByteArray> texts{program.toLocal8Bit()};
  for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  // These pointers lead into texts, which has to be complete by now and outlive the spawn.
  for (QByteArray& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // Does not search PATH, so program has to be a path; a failure comes back as a non-zero error
  // number.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
  const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return BenchSample{wall.count(), Ms(usage.ru_utime) + Ms(usage.ru_stime)};
}

std::optional<QByteArray> RunChildForOutput(const QString& program, const QStringList& arguments) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(program, arguments);
  // -1 waits without a time limit.
  if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0) {
    return std::nullopt;
  }
  return child.readAllStandardOutput();
}

std::optional<qint64> OwnPeakRss() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("VmHWM:")) continue;
    bool ok = false;
    // "VmHWM:   2048 kB" loses its six-character label, then its unit, and gives 2048 × 1024 =
    // 2097152 bytes.
    const qint64 kilobytes = line.mid(6).trimmed().split(' ').value(0).toLongLong(&ok);
    if (ok) return kilobytes * 1024;
  }
  return std::nullopt;
}

// Needs the application object to exist.
QString SelfPath() { return QCoreApplication::applicationFilePath(); }
