#include "engine/preview_worker.h"

#include <QFutureWatcher>
#include <QtConcurrent>

#include "engine/compositing_pass.h"

PreviewWorker::PreviewWorker(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(2); }

PreviewWorker::~PreviewWorker() {
  if (current_stop_) current_stop_->store(true);
  WaitForIdle();
}

void PreviewWorker::Request(PassInput input) {
  if (current_stop_) current_stop_->store(true);
  current_stop_ = std::make_shared<std::atomic<bool>>(false);
  const quint64 generation = ++generation_;

  const auto report = [this, generation](int value, int maximum) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, value, maximum] {
          if (generation == generation_) emit ProgressChanged(value, maximum);
        },
        Qt::QueuedConnection);
  };
  auto* watcher = new QFutureWatcher<QImage>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
    if (generation == generation_) emit PreviewReady(watcher->result());
    watcher->deleteLater();
  });
  watcher->setFuture(
      QtConcurrent::run(&pool_, [input = std::move(input), stop = current_stop_, report] {
        return RunCompositingPass(input, report, stop.get());
      }));
}

void PreviewWorker::WaitForIdle() { pool_.waitForDone(); }
