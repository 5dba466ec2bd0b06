// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVector>
#include <atomic>

#include "batch/render_plan.h"
#include "engine/output_encoding.h"
#include "engine/pass_input.h"

/// What became of one job of a batch, for the window.
struct BatchRunRow {
  QString input;
  QString output;
  InputStatus status = InputStatus::kWritten;
  QString message;
  /// The output could not be written: the batch stops, for the folder or disk refuses the rest.
  bool stops_batch = false;
};

/// Runs one batch at a time off the window's thread, with the command line's batch core: the
/// layers are made ready and the jobs rendered on `threads` workers as `imarok render -j` does.
/// Reports by queued signals. A stop lets the photos in flight finish (an output is written whole
/// or not at all) and starts no other. An output that cannot be written (a folder that refuses
/// it, a full disk) stops the batch the same way.
class BatchRun : public QObject {
  Q_OBJECT

 public:
  explicit BatchRun(QObject* parent = nullptr);
  ~BatchRun() override;  ///< stops a running batch and waits for it

  /// Starts the jobs; false when a batch runs already. The layers are prepared as render
  /// prepares them (seeded alike), so that the outputs are the bytes render writes.
  bool Start(const QVector<RenderJob>& jobs, const QVector<PassLayer>& layers,
             const OutputEncoding& encoding, int threads);
  bool Running() const { return running_; }
  void Stop() { stop_ = true; }
  /// Blocks until no batch runs (shutdown and tests).
  void Wait();

 signals:
  void JobDone(const BatchRunRow& row);
  void Progress(int done);
  /// The batch ended: how many outputs were written, and whether a stop ended it early.
  void Finished(int written, bool stopped);

 private:
  QThreadPool pool_;  ///< one thread: the batch's own, which waits for its workers
  QFuture<void> future_;
  std::atomic<bool> stop_ = false;
  bool running_ = false;
};

Q_DECLARE_METATYPE(BatchRunRow)
