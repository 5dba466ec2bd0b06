// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QTextStream>

/// Where a command writes: its output (stdout), its messages (stderr), and whether the messages
/// go to a terminal (the progress line is drawn only there).
struct CommandStreams {
  QTextStream& out;
  QTextStream& err;
  bool err_is_terminal = false;
};

/// Exit statuses of every command.
inline constexpr int kExitDone = 0;    ///< everything asked for was done
inline constexpr int kExitFailed = 1;  ///< some of it failed, each failure on stderr
inline constexpr int kExitUsage = 2;   ///< the command line itself was wrong
/// Some of it failed in a way that may pass when run again (a full disk, an I/O error, memory, a
/// device that did not answer), and nothing failed for good: EX_TEMPFAIL of sysexits.h, which
/// batch schedulers' retry policies can tell from 1.
inline constexpr int kExitTempFail = 75;
