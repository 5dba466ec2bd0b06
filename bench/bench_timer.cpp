// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "bench/bench_timer.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// Measure wraps TimeOnce as a sample that cannot be empty and leaves the loop to MeasureSamples.
// Wall and processor medians are taken separately, so they may stem from different runs. One empty
// sample ends the measurement with failed set and the figures still zero.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Sorts its own copy and needs at least one value. An even count averages the middle two: 10, 20,
// 40, 90 gives 30.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

BenchSample TimeOnce(const std::function<void()>& fn) {
  // Read outside the wall clock's span, so that its own cost stays out of the wall time.
  const double cpu_start = ProcessCpuMs();
  const auto start = std::chrono::steady_clock::now();
  fn();
  const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
  return {wall.count(), ProcessCpuMs() - cpu_start};
}

BenchTiming MeasureSamples(int runs, const std::function<std::optional<BenchSample>()>& sample,
                           bool warm_up) {
  BenchTiming timing;
  if (warm_up && !sample()) {
    timing.failed = true;
    return timing;
  }
  std::vector<double> wall, cpu;
  // Zero or negative runs still take one sample, which Median needs.
  for (int i = 0; i < std::max(runs, 1); ++i) {
    const std::optional<BenchSample> one = sample();
    if (!one) {
      timing.failed = true;
      return timing;
    }
    wall.push_back(one->wall_ms);
    cpu.push_back(one->cpu_ms);
  }
  timing.wall_ms = Median(wall);
  timing.cpu_ms = Median(cpu);
  timing.runs = static_cast<int>(wall.size());
  return timing;
}

BenchTiming Measure(int runs, const std::function<void()>& fn, bool warm_up) {
  return MeasureSamples(
      runs, [&fn]() -> std::optional<BenchSample> { return TimeOnce(fn); }, warm_up);
}
