// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/background_saver.h"

#include <QtConcurrent>

#include "editor/picture_saver.h"

BackgroundSaver::BackgroundSaver(QObject* parent) : QObject(parent) {
  connect(&watcher_, &QFutureWatcherBase::finished, this, [this] {
    busy_ = false;
    emit Finished(path_, watcher_.result());
  });
}

BackgroundSaver::~BackgroundSaver() { watcher_.waitForFinished(); }

bool BackgroundSaver::Start(const QImage& picture, const QString& path,
                            const QString& metadata_source) {
  if (busy_) return false;
  busy_ = true;
  path_ = path;
  watcher_.setFuture(QtConcurrent::run(
      [picture, path, metadata_source] { return SavePicture(picture, path, metadata_source); }));
  return true;
}

void BackgroundSaver::WaitForIdle() { watcher_.waitForFinished(); }
