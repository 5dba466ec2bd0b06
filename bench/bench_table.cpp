// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "bench/bench_table.h"

#include <QTextStream>
#include <algorithm>
#include <utility>

// Keeps its rows as already formatted text and prints them in one go, since the column widths come
// from the widest label and value. The Add methods append in call order. AddRatio also folds its
// verdict into all_met_, which Print hands back once the table is out.
BenchTable::BenchTable(QString title) : title_(std::move(title)) {}

namespace {

// One decimal below 100 ms, none from there on: 12.34 gives "12.3 ms", 250.4 gives "250 ms".
QString Milliseconds(double ms) {
  return QString::number(ms, 'f', ms < 100 ? 1 : 0) + QStringLiteral(" ms");
}

}  // namespace

void BenchTable::AddTime(const QString& label, const BenchTiming& timing, const QString& remark) {
  // A failed timing loses its remark and leaves all_met_ as it was.
  if (timing.failed) {
    rows_.append({label, QStringLiteral("failed"), {}});
    return;
  }
  rows_.append({label, Milliseconds(timing.wall_ms),
                QStringLiteral("cpu %1, median of %2%3")
                    .arg(Milliseconds(timing.cpu_ms))
                    .arg(timing.runs)
                    .arg(remark.isEmpty() ? QString() : QStringLiteral("; ") + remark)});
}

void BenchTable::AddRatio(const QString& label, double ratio, const QString& target, bool met) {
  QString remark;
  if (!target.isEmpty()) {
    remark = QStringLiteral("target %1: %2").arg(target, met ? "met" : "MISSED");
    // One miss keeps the flag false for good; without a target, met is ignored.
    all_met_ = all_met_ && met;
  }
  rows_.append({label, QString::number(ratio, 'f', 2) + QStringLiteral("×"), remark});
}

void BenchTable::AddNote(const QString& label, const QString& value) {
  rows_.append({label, value, {}});
}

bool BenchTable::Print() const {
  qsizetype label_width = 0, value_width = 0;
  for (const Row& row : rows_) {
    label_width = std::max(label_width, row.label.size());
    value_width = std::max(value_width, row.value.size());
  }
  QTextStream out(stdout);
  out << "\n" << title_ << "\n";
  for (const Row& row : rows_) {
    out << "  " << row.label.leftJustified(label_width) << "  "
        << row.value.rightJustified(value_width) << "  " << row.remark << "\n";
  }
  out.flush();
  return all_met_;
}
