// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QSemaphore>
#include <QString>
#include <QThreadPool>
#include <functional>

#include "engine/atomic_file.h"

/// Writes files on threads of its own (through WriteFileAtomically), so that waiting for the disk
/// (each file is flushed before it is renamed into place) overlaps the work on the next images
/// instead of holding up a worker. At most `max_pending` files wait or are being written; Write
/// blocks while that many are, which bounds the memory the encoded bytes take.
class AsyncWriter {
 public:
  /// Called on a writer thread once the file is written, kept (an existing file was not
  /// replaced) or not written (the failure says why).
  using Written = std::function<void(const Result<WriteResult>& result)>;

  AsyncWriter(int threads, int max_pending);
  ~AsyncWriter();  ///< waits for every file
  AsyncWriter(const AsyncWriter&) = delete;
  AsyncWriter& operator=(const AsyncWriter&) = delete;

  /// Safe from several threads at once.
  void Write(const QString& path, QByteArray bytes, CommitMode mode, Written written);
  void WaitForDone();

 private:
  QThreadPool pool_;
  QSemaphore free_slots_;
};
