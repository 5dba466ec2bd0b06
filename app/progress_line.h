// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

/// "37/100  12.3 images/s  0:05 left": done of total, the rate so far and the time left at that
/// rate (rate and time left once something is done).
QString ProgressText(int done, int total, double seconds);

/// One line on a terminal that a batch rewrites as it goes. Does nothing when not enabled (not a
/// terminal, or --quiet).
class ProgressLine {
 public:
  ProgressLine(QTextStream& stream, bool enabled, int total);

  /// Redraws the line, at most a few times a second (always for the last job).
  void Update(int done);
  /// Erases the line so that a message can take its place; the next Update draws it again.
  void Clear();
  /// Draws the final state and ends the line.
  void Finish(int done);

 private:
  void Draw(int done);

  QTextStream& stream_;
  bool enabled_;
  int total_;
  bool shown_ = false;
  QElapsedTimer started_;
  qint64 last_draw_ms_ = -1;
};
