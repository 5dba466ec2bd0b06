// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/background_saver.h"

#include <QtConcurrent>

// Runs a save on a one-thread pool and reports its end through a future watcher, with busy_ raised
// in Start and lowered before Finished is emitted.
BackgroundSaver::BackgroundSaver(QObject* parent) : QObject(parent) {
  pool_.setMaxThreadCount(1);
  connect(&watcher_, &QFutureWatcherBase::finished, this, [this] {
    busy_ = false;
    emit Finished(path_, watcher_.result());
  });
}

BackgroundSaver::~BackgroundSaver() { watcher_.waitForFinished(); }

bool BackgroundSaver::Start(const PictureSaveJob& job) {
  if (busy_) return false;
  busy_ = true;
  path_ = job.path;
  // The lambda copies the job, since the caller's object may be gone before the thread reads it.
  watcher_.setFuture(QtConcurrent::run(&pool_, [job] { return SaveStampedPicture(job); }));
  return true;
}

void BackgroundSaver::WaitForIdle() { watcher_.waitForFinished(); }
