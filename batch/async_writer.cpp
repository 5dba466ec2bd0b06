// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/async_writer.h"

#include <utility>

// Queues each write on a thread pool; Write takes a semaphore slot first and the task gives it
// back after the callback, which limits the files in flight.
AsyncWriter::AsyncWriter(int threads, int max_pending) : free_slots_(max_pending) {
  pool_.setMaxThreadCount(threads);
}

// Without this wait free_slots_ would be destroyed first, while queued tasks still have to release
// it.
AsyncWriter::~AsyncWriter() { WaitForDone(); }

void AsyncWriter::Write(const QString& path, QByteArray bytes, CommitMode mode, Written written) {
  free_slots_.acquire();
  pool_.start([this, path, bytes = std::move(bytes), mode, written = std::move(written)]() mutable {
    const Result<WriteResult> result = WriteFileAtomically(path, bytes, mode);
    bytes = QByteArray();  // freed before the slot is
    written(result);
    free_slots_.release();
  });
}

void AsyncWriter::WaitForDone() { pool_.waitForDone(); }
