// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/batch_run.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

#include "batch/batch_renderer.h"
#include "batch/render_options.h"
#include "engine/prepared_layers.h"

// Runs a batch on a one-thread pool and reports through signals that cross back to the owner's
// thread. Start refuses a second batch until the queued Finished has cleared running_, so the
// owner's event loop must run, or Wait be called, between batches.
BatchRun::BatchRun(QObject* parent) : QObject(parent) {
  qRegisterMetaType<BatchRunRow>();
  pool_.setMaxThreadCount(1);
  connect(this, &BatchRun::Finished, this, [this] { running_ = false; });
}

BatchRun::~BatchRun() {
  stop_ = true;
  pool_.waitForDone();
}

bool BatchRun::Start(const QVector<RenderJob>& jobs, const QVector<PassLayer>& layers,
                     const OutputEncoding& encoding, int threads) {
  if (running_) return false;
  running_ = true;
  stop_ = false;
  future_ = QtConcurrent::run(&pool_, [this, jobs, layers, encoding, threads] {
    // Declared before the prepared layers, so it is destroyed after them.
    QThreadPool picture_preparers;
    PrepareOptions prepare;
    prepare.pool = &picture_preparers;
    prepare.random_seed = kDefaultRenderSeed;
    const PreparedLayers prepared(layers, prepare);
    const BatchResult result = RunBatch(
        jobs, prepared, encoding, threads,
        [this](const RenderJob& job, const RenderOutcome& outcome) {
          const InputStatus status = outcome.written           ? InputStatus::kWritten
                                     : outcome.already_stamped ? InputStatus::kSkipped
                                                               : InputStatus::kFailed;
          // Sets the same flag as Stop(), which RunBatch reads through its last callback.
          if (outcome.write_failed) stop_ = true;
          emit JobDone({job.input, job.output, status, outcome.note, outcome.write_failed});
        },
        [this](int done) { emit Progress(done); }, [this] { return stop_.load(); });
    emit Finished(result.written, result.stopped);
  });
  return true;
}

void BatchRun::Wait() {
  pool_.waitForDone();
  // The worker's signals are still queued once the pool is idle; delivering them here lets
  // Finished clear running_ before Wait returns.
  QCoreApplication::sendPostedEvents();
}
