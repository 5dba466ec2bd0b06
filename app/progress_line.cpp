// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/progress_line.h"

#include <cmath>

namespace {

// Keeps one terminal line up to date while a batch runs. Update limits how often Draw runs, and
// Draw rewrites the line with the text that ProgressText builds from the counts and the time since
// construction. The shown_ flag ties the calls together: Clear resets it, which lets the next
// Update draw at once. Finish ends the line and comes last.
constexpr qint64 kRedrawMs = 200;

QString Duration(double seconds) {
  const qint64 whole = std::llround(seconds);
  // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as "1:02:05"; 65 seconds
  // give "1:05".
  const qint64 hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
  const QString tail = QStringLiteral("%1:%2")
                           .arg(minutes, hours ? 2 : 1, 10, QLatin1Char('0'))
                           .arg(rest, 2, 10, QLatin1Char('0'));
  return hours ? QString::number(hours) + QLatin1Char(':') + tail : tail;
}

}  // namespace

QString ProgressText(int done, int total, double seconds) {
  QString text = QStringLiteral("%1/%2").arg(done).arg(total);
  // Nothing done or no time passed would make the rate zero or undefined, and the time left
  // divides by it.
  if (done <= 0 || seconds <= 0) return text;
  const double rate = done / seconds;
  text += QStringLiteral("  %1 images/s").arg(rate, 0, 'f', 1);
  if (done < total) text += QStringLiteral("  %1 left").arg(Duration((total - done) / rate));
  return text;
}

ProgressLine::ProgressLine(QTextStream& stream, bool enabled, int total)
    : stream_(stream), enabled_(enabled), total_(total) {
  started_.start();
}

void ProgressLine::Update(int done) {
  if (!enabled_) return;
  const qint64 now = started_.elapsed();
  // The last job skips the wait, or the line could stay at 99/100.
  if (shown_ && done < total_ && now - last_draw_ms_ < kRedrawMs) return;
  last_draw_ms_ = now;
  Draw(done);
}

void ProgressLine::Clear() {
  if (!enabled_ || !shown_) return;
  // Back to the first column, then the terminal's erase-to-end-of-line sequence, so no tail of a
  // longer text remains.
  stream_ << "\r\x1b[K";
  stream_.flush();
  shown_ = false;
}

void ProgressLine::Finish(int done) {
  if (!enabled_) return;
  Draw(done);
  stream_ << '\n';
  stream_.flush();
  shown_ = false;
}

void ProgressLine::Draw(int done) {
  stream_ << "\r\x1b[K" << ProgressText(done, total_, started_.nsecsElapsed() / 1e9);
  stream_.flush();
  shown_ = true;
}
