// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <csignal>

/// Turns SIGINT and SIGTERM into requests that a long command asks for, instead of signals that
/// end the process at once: while a watch lives they are blocked in the thread that made it and in
/// every thread started after (threads inherit the mask), so make it before any thread starts.
class InterruptWatch {
 public:
  InterruptWatch();
  /// Restores the signal mask; a signal received and not taken then acts as it normally does.
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  /// The signal received (SIGINT or SIGTERM) and not yet taken, or 0. Does not wait.
  int Take();

 private:
  sigset_t watched_{};
  sigset_t previous_{};
};

/// The exit status of a command that stopped on a signal: 128 + its number (130, 143).
inline int ExitStatusOfSignal(int signal_number) { return 128 + signal_number; }
