// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "bench/bench_timer.h"

/// A printed table of benchmark figures: timed rows, ratios with their targets, and notes.
class BenchTable {
 public:
  explicit BenchTable(QString title);

  /// A measured step: its median wall time, then its processor time and the number of runs.
  void AddTime(const QString& label, const BenchTiming& timing, const QString& remark = {});
  /// A ratio; with a target text (e.g. "<= 1.30") it is marked as met or missed.
  void AddRatio(const QString& label, double ratio, const QString& target = {}, bool met = true);
  /// Any other figure, as text.
  void AddNote(const QString& label, const QString& value);

  /// Prints the table to standard output. Returns false when a target was missed.
  bool Print() const;

 private:
  struct Row {
    QString label;
    QString value;
    QString remark;
  };
  QString title_;
  QVector<Row> rows_;
  bool all_met_ = true;
};
