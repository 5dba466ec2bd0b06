// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QVector>
#include <functional>

#include "batch/render_job.h"
#include "batch/render_plan.h"

class PreparedLayers;

/// Called on the calling thread for each finished job (in the order they finish).
using JobFinished = std::function<void(const RenderJob& job, const RenderOutcome& outcome)>;
/// Called on the calling thread now and then, and once more at the end, with the jobs done.
using BatchProgress = std::function<void(int done)>;
/// Asked on the calling thread now and then; true stops the batch: no further job starts, the
/// jobs in flight are finished and written.
using BatchStop = std::function<bool()>;

/// How far a batch got.
struct BatchResult {
  int written = 0;
  int done = 0;             ///< written, failed or skipped; fewer than the jobs when stopped
  int already_stamped = 0;  ///< skipped: stamped with this list already
  bool stopped = false;
};

/// Renders the jobs on `threads` workers; each worker takes the next job only when it has handed
/// its last one's encoded bytes to the writers, so at most `threads` decoded images are held at
/// once however many jobs there are (and a few encoded ones wait for the disk). Blocks until every
/// job is written or has failed, or until `stop` (may be empty) said so and the jobs in flight
/// are done. `strict` as RenderImageBytes takes it.
BatchResult RunBatch(const QVector<RenderJob>& jobs, const PreparedLayers& layers,
                     const OutputEncoding& encoding, int threads, const JobFinished& finished,
                     const BatchProgress& progress, const BatchStop& stop = {},
                     bool strict = false);
