#pragma once

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "engine/pass_input.h"

/// Runs compositing passes off the window's thread. Each Request supersedes the one before: the
/// older pass stops at its next layer and its result is dropped, so only the latest preview is
/// delivered. Passes therefore never queue up behind each other. Signals arrive on the thread
/// that owns the worker (the window's), by queued connection; the pass itself sees only its input.
class PreviewWorker : public QObject {
  Q_OBJECT

 public:
  explicit PreviewWorker(QObject* parent = nullptr);
  ~PreviewWorker() override;

  /// Starts a pass over the input; the running one, if any, is superseded.
  void Request(PassInput input);
  /// Blocks until no pass is running (shutdown and tests).
  void WaitForIdle();

 signals:
  void ProgressChanged(int value, int maximum);
  void PreviewReady(const QImage& image);

 private:
  quint64 generation_ = 0;
  std::shared_ptr<std::atomic<bool>> current_stop_;
  QThreadPool pool_;
};
