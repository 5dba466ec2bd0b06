// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "bench/bench_timer.h"

/// Runs a program with arguments and waits for it: its wall time and its user + system time.
/// Nullopt when it cannot be started or does not exit with status 0.
std::optional<BenchSample> RunChild(const QString& program, const QStringList& arguments);

/// Runs a program with arguments and returns what it printed on standard output; nullopt when it
/// cannot be started or does not exit with status 0.
std::optional<QByteArray> RunChildForOutput(const QString& program, const QStringList& arguments);

/// This process's peak resident size in bytes (VmHWM), nullopt when unknown. A child's rusage
/// would not do: its maximum also counts the parent's pages it saw before exec.
std::optional<qint64> OwnPeakRss();

/// The path of this program, for running it again as a child (a measurement in a fresh process).
QString SelfPath();
