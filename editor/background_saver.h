// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include "editor/picture_saver.h"

/// Saves one picture at a time off the window's thread, through SaveStampedPicture (stamp,
/// encode, write to a temporary name, rename into place). The job is handed over as a value; the
/// window stays responsive. Destroying the saver waits for a running save, so no file is left
/// half-written.
class BackgroundSaver : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundSaver(QObject* parent = nullptr);
  ~BackgroundSaver() override;

  bool Busy() const { return busy_; }
  /// Starts saving; false (nothing started) while another save runs.
  bool Start(const PictureSaveJob& job);
  /// Blocks until no save is running (shutdown and tests); Finished is still delivered.
  void WaitForIdle();

 signals:
  /// The save ended, on the window's thread; a failure says why.
  void Finished(const QString& path, const Result<void>& result);

 private:
  QThreadPool pool_;  ///< the saves run here, one at a time
  QFutureWatcher<Result<void>> watcher_;
  QString path_;
  bool busy_ = false;
};
