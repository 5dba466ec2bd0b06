// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/preview_worker.h"

#include <QMutexLocker>

#include "engine/fit_size.h"

PreviewWorker::PreviewWorker(QObject* parent, WorkerCanvasSource canvas_source)
    : QObject(parent), canvas_source_(std::move(canvas_source)) {
  if (!canvas_source_) {
    // A pass superseded by now stops before its first layer: its canvas stays as decoded.
    canvas_source_ = [this](const QString& path, const std::atomic<bool>& stop) {
      QImage canvas = main_images_.TakeCanvas(path);
      if (stop.load()) main_images_.KeepLast(canvas);
      return canvas;
    };
  }
  pool_.setMaxThreadCount(1);
  picture_pool_.setMaxThreadCount(1);
  options_.pool = &picture_pool_;
}

PreviewWorker::~PreviewWorker() {
  {
    QMutexLocker lock(&mutex_);
    pending_.reset();
    stop_.store(true);
  }
  pool_.waitForDone();
  picture_pool_.waitForDone();
}

void PreviewWorker::Request(PassInput input) {
  QMutexLocker lock(&mutex_);
  pending_ = Job{std::move(input), ++generation_};
  stop_.store(true);
  if (!running_) {
    running_ = true;
    pool_.start([this] { RunWaitingJobs(); });
  }
}

void PreviewWorker::WaitForIdle() { pool_.waitForDone(); }

void PreviewWorker::SetShownArea(const QSize& area) {
  QMutexLocker lock(&mutex_);
  shown_area_ = area;
}

void PreviewWorker::RunWaitingJobs() {
  for (;;) {
    Job job;
    {
      QMutexLocker lock(&mutex_);
      if (!pending_) {
        running_ = false;
        return;
      }
      job = std::move(*pending_);
      pending_.reset();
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
      return canvas_source_(path, stop_);
    };
    const QImage image = RunCompositingPassWith(job.input, canvas_source, report, &stop_,
                                                &pass_cache_, &cut, options_);
    if (stop_.load()) continue;
    QSize area;
    {
      QMutexLocker lock(&mutex_);
      area = shown_area_;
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
