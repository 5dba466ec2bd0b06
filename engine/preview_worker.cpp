// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/preview_worker.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <optional>

#include "engine/compositing_pass.h"
#include "engine/fit_size.h"
#include "engine/main_image_cache.h"
#include "engine/pass_cache.h"

class PreviewWorker::Impl {
 public:
  struct Job {
    PassInput input;
    quint64 generation = 0;
  };

  QMutex mutex;                ///< guards pending, running and shown_area
  std::optional<Job> pending;  ///< the input that waits for the running pass to stop
  bool running = false;        ///< a pool thread is in RunWaitingJobs
  QSize shown_area;
  MainImageCache main_images;  ///< used on the worker's thread only
  PassCache pass_cache;        ///< pictures and the listed layers, kept between passes
  WorkerCanvasSource canvas_source;
  QThreadPool pool;          ///< runs the passes, one at a time
  QThreadPool picture_pool;  ///< makes a pass's layers ready while the pass decodes its photo
  PassOptions options;
};

PreviewWorker::PreviewWorker(QObject* parent, WorkerCanvasSource canvas_source)
    : QObject(parent), d_(std::make_unique<Impl>()) {
  d_->canvas_source = std::move(canvas_source);
  if (!d_->canvas_source) {
    // A pass superseded by now stops before its first layer: its canvas stays as decoded.
    d_->canvas_source = [d = d_.get()](const QString& path, const std::atomic<bool>& stop) {
      QImage canvas = d->main_images.TakeCanvas(path);
      if (stop.load()) d->main_images.KeepLast(canvas);
      return canvas;
    };
  }
  d_->pool.setMaxThreadCount(1);
  d_->picture_pool.setMaxThreadCount(1);
  d_->options.pool = &d_->picture_pool;
}

PreviewWorker::~PreviewWorker() {
  {
    QMutexLocker lock(&d_->mutex);
    d_->pending.reset();
    stop_.store(true);
  }
  d_->pool.waitForDone();
  d_->picture_pool.waitForDone();
}

void PreviewWorker::Request(PassInput input) {
  QMutexLocker lock(&d_->mutex);
  d_->pending = Impl::Job{std::move(input), ++generation_};
  stop_.store(true);
  if (!d_->running) {
    d_->running = true;
    d_->pool.start([this] { RunWaitingJobs(); });
  }
}

void PreviewWorker::WaitForIdle() { d_->pool.waitForDone(); }

void PreviewWorker::SetShownArea(const QSize& area) {
  QMutexLocker lock(&d_->mutex);
  d_->shown_area = area;
}

void PreviewWorker::RunWaitingJobs() {
  for (;;) {
    Impl::Job job;
    {
      QMutexLocker lock(&d_->mutex);
      if (!d_->pending) {
        d_->running = false;
        return;
      }
      job = std::move(*d_->pending);
      d_->pending.reset();
      stop_.store(false);
    }
    const quint64 generation = job.generation;
    const auto report = [this, generation](int value, int maximum) {
      QMetaObject::invokeMethod(
          this,
          [this, generation, value, maximum] {
            if (generation == generation_) emit ProgressChanged(value, maximum);
          },
          Qt::QueuedConnection);
    };
    QVector<CutMark> cut;
    const CanvasSource canvas_source = [this](const QString& path) {
      return d_->canvas_source(path, stop_);
    };
    const QImage image = RunCompositingPassWith(job.input, canvas_source, report, &stop_,
                                                &d_->pass_cache, &cut, d_->options);
    if (stop_.load()) continue;
    QSize area;
    {
      QMutexLocker lock(&d_->mutex);
      area = d_->shown_area;
    }
    const QImage shown = area.isEmpty() ? QImage() : ShrunkToFit(image, area);
    if (!stop_.load()) Deliver(generation, image, shown, cut);
  }
}

void PreviewWorker::Deliver(quint64 generation, const QImage& image, const QImage& shown,
                            const QVector<CutMark>& cut) {
  QMetaObject::invokeMethod(
      this,
      [this, generation, image, shown, cut] {
        if (generation != generation_) return;
        emit MarksCut(cut);
        emit PreviewReady(image, shown);
      },
      Qt::QueuedConnection);
}
