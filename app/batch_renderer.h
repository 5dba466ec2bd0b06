#pragma once

#include <QVector>
#include <functional>

#include "app/render_job.h"
#include "app/render_plan.h"

class PreparedLayers;

/// Called on the calling thread for each finished job (in the order they finish).
using JobFinished = std::function<void(const RenderJob& job, const RenderOutcome& outcome)>;
/// Called on the calling thread now and then, and once more at the end, with the jobs done.
using BatchProgress = std::function<void(int done)>;

/// Renders the jobs on `threads` workers; each worker takes the next job only when it has handed
/// its last one's encoded bytes to the writers, so at most `threads` decoded images are held at
/// once however many jobs there are (and a few encoded ones wait for the disk). Blocks until every
/// job is written or has failed; returns the number written.
int RunBatch(const QVector<RenderJob>& jobs, const PreparedLayers& layers, int quality, int threads,
             const JobFinished& finished, const BatchProgress& progress);
