// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/interrupt_watch.h"

#include <pthread.h>

#include <ctime>

InterruptWatch::InterruptWatch() {
  sigemptyset(&watched_);
  sigaddset(&watched_, SIGINT);
  sigaddset(&watched_, SIGTERM);
  // Adds the two signals to the mask and keeps the former mask for the destructor.
  pthread_sigmask(SIG_BLOCK, &watched_, &previous_);
}

InterruptWatch::~InterruptWatch() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

int InterruptWatch::Take() {
  const timespec no_wait{};
  // Removes one pending signal; with a zero timeout and none pending it returns -1 at once, which
  // becomes 0.
  const int taken = sigtimedwait(&watched_, nullptr, &no_wait);
  return taken > 0 ? taken : 0;
}
