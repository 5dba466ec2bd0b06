// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>
#include <functional>
#include <memory>

#include "engine/pass_input.h"

/// Runs compositing passes off the window's thread, one at a time, as Qt's Mandelbrot example
/// runs its renders. Each Request supersedes the one before: the running pass stops at its next
/// step (before the main image's decode, between layers) and its result is dropped; a request
/// that is superseded before its pass starts never starts. So at most one pass runs and one
/// input waits, and only the latest preview is delivered. The canvas that a superseded pass decoded
/// serves the pass that replaces it while the file stays the same (MainImageCache). Signals arrive
/// on the thread that owns the worker (the window's), by queued connection; the pass itself sees
/// only its input. The scaled pictures and the main image with the listed layers drawn are kept
/// between passes (PassCache).
class PreviewWorker : public QObject {
  Q_OBJECT

 public:
  /// Makes the canvas of a pass's main image on the worker's thread; `stop` is set once the pass
  /// is superseded or the worker destroyed.
  using WorkerCanvasSource =
      std::function<QImage(const QString& main_image_path, const std::atomic<bool>& stop)>;

  /// `canvas_source` stands in for the kept canvas of the main image (tests).
  explicit PreviewWorker(QObject* parent = nullptr, WorkerCanvasSource canvas_source = {});
  ~PreviewWorker() override;

  /// Starts a pass over the input, or leaves it waiting for the running one to stop; supersedes
  /// the running pass and any input still waiting.
  void Request(PassInput input);
  /// Blocks until no pass is running and none is waiting (shutdown and tests).
  void WaitForIdle();
  /// The area, in device pixels, that previews are shown in: each preview comes with a copy
  /// shrunk to fit it, made on the worker's thread so that the window's stays free.
  void SetShownArea(const QSize& area);

 signals:
  void ProgressChanged(int value, int maximum);
  /// `shown` is the image as ShrunkToFit the shown area makes it; null when no area was given.
  void PreviewReady(const QImage& image, const QImage& shown);
  /// Sent just before PreviewReady: the layers that preview shows less than half of (the edited
  /// layer counted as the last); empty when every layer shows.
  void MarksCut(const QVector<CutMark>& cut);

 private:
  class Impl;  // the waiting input, the caches and the pools

  /// The pool thread's loop: runs the waiting input until none is left.
  void RunWaitingJobs();
  void Deliver(quint64 generation, const QImage& image, const QImage& shown,
               const QVector<CutMark>& cut);

  std::unique_ptr<Impl> d_;
  std::atomic<bool> stop_{false};  ///< set when the running pass is superseded
  quint64 generation_ = 0;         ///< the latest request's; read and written on the owner's thread
};
