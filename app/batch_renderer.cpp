/*
 * Renders jobs on worker threads and reports them on the calling thread. Workers claim indexes
 * from a shared atomic counter, and each job ends in one Mailbox post: from the worker when
 * rendering fails, otherwise from a writer thread once the file is written or refused. The calling
 * thread drains the mailbox until it has counted all the jobs, so both callbacks run on that
 * thread alone.
 */
#include "app/batch_renderer.h"

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>
#include <algorithm>
#include <atomic>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

#include "app/async_writer.h"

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
    // The wait can end with nothing posted; the caller then gets an empty queue and still reports
    // progress.
    if (finished_.empty()) arrived_.wait(&mutex_, wait_ms);
    return std::exchange(finished_, {});
  }

 private:
  QMutex mutex_;
  QWaitCondition arrived_;
  std::deque<std::pair<int, RenderOutcome>> finished_;
};

}  // namespace

int RunBatch(const QVector<RenderJob>& jobs, const PreparedLayers& layers, int quality, int threads,
             const JobFinished& finished, const BatchProgress& progress) {
  const int total = static_cast<int>(jobs.size());
  std::atomic<int> next{0};
  Mailbox mailbox;
  // At least one worker and no more than there are jobs: 8 threads for 3 jobs give 3, and with no
  // jobs the range is still valid, 1 to 1.
  const int count = std::clamp(threads, 1, std::max(total, 1));
  // With 3 workers, 3 + 4 = 7 files can be queued or in writing before Write blocks. Declared
  // after the mailbox so that it is destroyed first: its destructor waits for callbacks that still
  // use the mailbox.
  AsyncWriter writer(kWriterThreads, count + kWriterThreads);
  std::vector<std::thread> workers;
  for (int i = 0; i < count; ++i) {
    workers.emplace_back([&] {
      for (int index = next++; index < total; index = next++) {
        RenderedImage rendered = RenderImageBytes(jobs[index], layers, quality);
        if (!rendered.ok) {
          mailbox.Post(index, {false, rendered.note});
          continue;
        }
        const QString& output = jobs[index].output;
        writer.Write(
            output, std::move(rendered.bytes),
            [&mailbox, index, output, note = rendered.note](const QString& error) {
              mailbox.Post(
                  index,
                  error.isEmpty()
                      ? RenderOutcome{true, note}
                      : RenderOutcome{false,
                                      QStringLiteral("cannot write %1: %2").arg(output, error)});
            });
      }
    });
  }

  int done = 0;
  int written = 0;
  while (done < total) {
    for (auto& [index, outcome] : mailbox.Take(kProgressIntervalMs)) {
      ++done;
      if (outcome.written) ++written;
      if (finished) finished(jobs[index], outcome);
    }
    if (progress) progress(done);
  }
  // The results are all in, but a worker may still be on its way out of the loop, and destroying a
  // thread that was not joined ends the process.
  for (std::thread& worker : workers) worker.join();
  return written;
}
