/*
 * Hands files to a thread pool while a semaphore bounds how many encoded images are held: Write
 * blocks its caller until a slot is free, and the pool task gives the slot back only after the
 * callback returns.
 */
#include "app/async_writer.h"

#include <utility>

#include "app/output_writer.h"

AsyncWriter::AsyncWriter(int threads, int max_pending) : free_slots_(max_pending) {
  pool_.setMaxThreadCount(threads);
}

AsyncWriter::~AsyncWriter() { WaitForDone(); }

void AsyncWriter::Write(const QString& path, QByteArray bytes, Written written) {
  free_slots_.acquire();
  pool_.start([this, path, bytes = std::move(bytes), written = std::move(written)]() mutable {
    QString error;
    // The callback takes an empty error as success, so a failure without a reason is given a text
    // here.
    if (!WriteFileAtomically(path, bytes, &error) && error.isEmpty()) {
      error = QStringLiteral("write failed");
    }
    bytes = QByteArray();  // freed before the slot is
    written(error);
    free_slots_.release();
  });
}

void AsyncWriter::WaitForDone() { pool_.waitForDone(); }
