// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <functional>
#include <optional>

/// One timed run, in milliseconds. The processor time counts every thread (Qt spreads large
/// image conversions over a thread pool); a wall time well above it means other work on the
/// machine slowed the run down.
struct BenchSample {
  double wall_ms = 0;
  double cpu_ms = 0;
};

/// Medians over the timed runs; failed is set when a run failed.
struct BenchTiming {
  double wall_ms = 0;
  double cpu_ms = 0;
  int runs = 0;
  bool failed = false;
};

/// Wall and processor time of one call of fn in this process.
BenchSample TimeOnce(const std::function<void()>& fn);

/// Calls sample once untimed when warm_up is set (fonts, caches, page faults), then `runs`
/// times; the medians. A sample of nullopt fails the measurement.
BenchTiming MeasureSamples(int runs, const std::function<std::optional<BenchSample>()>& sample,
                           bool warm_up = true);

/// MeasureSamples over TimeOnce(fn).
BenchTiming Measure(int runs, const std::function<void()>& fn, bool warm_up = true);
