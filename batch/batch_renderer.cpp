// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/batch_renderer.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QWaitCondition>
#include <algorithm>
#include <atomic>
#include <deque>
#include <utility>

#include "batch/async_writer.h"
#include "engine/canvas_memory.h"
#include "engine/large_memory.h"

namespace {

constexpr unsigned long kProgressIntervalMs = 100;
// Files flushed to disk at once: flushes of several files overlap well.
constexpr int kWriterThreads = 4;

// Finished jobs handed from the workers to the calling thread.
class Mailbox {
 public:
  void Post(int index, RenderOutcome outcome) {
    QMutexLocker lock(&mutex_);
    finished_.emplace_back(index, std::move(outcome));
    arrived_.wakeOne();
  }

  std::deque<std::pair<int, RenderOutcome>> Take(unsigned long wait_ms) {
    QMutexLocker lock(&mutex_);
    if (finished_.empty()) arrived_.wait(&mutex_, wait_ms);
    return std::exchange(finished_, {});
  }

 private:
  QMutex mutex_;
  QWaitCondition arrived_;
  std::deque<std::pair<int, RenderOutcome>> finished_;
};

// What the writer made of one output.
RenderOutcome WrittenOutcome(const QString& output, const Result<WriteResult>& result,
                             const QString& note, qint64 milliseconds) {
  if (!result) {
    RenderOutcome failed{false,
                         QStringLiteral("cannot write %1: %2").arg(output, result.Why().detail),
                         milliseconds,
                         {}};
    failed.failure = result.Why();
    failed.write_failed = true;
    return failed;
  }
  switch (*result) {
    case WriteResult::kWritten:
      return {true, note, milliseconds, {}};
    case WriteResult::kKept:
      // Made meanwhile, by another run perhaps: never replaced without --overwrite.
      return {false,
              QStringLiteral("its output %1 exists, kept (use --overwrite)").arg(output),
              milliseconds,
              {}};
  }
  return {};
}

}  // namespace

BatchResult RunBatch(const QVector<RenderJob>& jobs, const PreparedLayers& layers,
                     const OutputEncoding& encoding, int threads, const JobFinished& finished,
                     const BatchProgress& progress, const BatchStop& stop, bool strict) {
  const int total = static_cast<int>(jobs.size());
  std::atomic<int> next{0};
  std::atomic<bool> stopping{false};
  Mailbox mailbox;
  const int count = std::clamp(threads, 1, std::max(total, 1));
  AsyncWriter writer(kWriterThreads, count + kWriterThreads);
  // The workers and the writer are thread pools of their own: the batch shares no global one.
  QThreadPool workers;
  workers.setMaxThreadCount(count);
  for (int i = 0; i < count; ++i) {
    workers.start([&] {
      CanvasMemory memory;    // each photo is decoded into the block the previous one used
      ScratchMemory scratch;  // and encoded into the buffer the previous one used
      while (!stopping) {
        const int index = next++;
        if (index >= total) break;
        QElapsedTimer timer;
        timer.start();
        RenderOutcome rendered =
            RenderImageBytes(jobs[index], layers, encoding, strict, &memory, &scratch);
        if (rendered.bytes.isEmpty()) {
          rendered.milliseconds = timer.elapsed();
          mailbox.Post(index, std::move(rendered));
          continue;
        }
        const RenderJob& job = jobs[index];
        writer.Write(job.output, std::move(rendered.bytes),
                     job.replace_existing ? CommitMode::kReplace : CommitMode::kKeepExisting,
                     [&mailbox, index, output = job.output, timer, note = rendered.note,
                      photo = rendered.photo, lossless = rendered.lossless,
                      fallback = rendered.fallback](const Result<WriteResult>& result) {
                       RenderOutcome outcome =
                           WrittenOutcome(output, result, note, timer.elapsed());
                       outcome.photo = photo;
                       outcome.lossless = lossless;
                       outcome.fallback = fallback;
                       mailbox.Post(index, std::move(outcome));
                     });
      }
    });
  }

  BatchResult result;
  const auto take = [&](unsigned long wait_ms) {
    for (auto& [index, outcome] : mailbox.Take(wait_ms)) {
      ++result.done;
      if (outcome.written) ++result.written;
      if (outcome.already_stamped) ++result.already_stamped;
      if (finished) finished(jobs[index], outcome);
    }
    if (progress) progress(result.done);
  };
  while (result.done < total) {
    if (stop && stop()) {
      // The jobs in flight finish and reach the mailbox once the workers and writers are done.
      stopping = true;
      result.stopped = true;
      break;
    }
    take(kProgressIntervalMs);
  }
  workers.waitForDone();
  writer.WaitForDone();
  if (result.stopped) take(0);
  return result;
}
