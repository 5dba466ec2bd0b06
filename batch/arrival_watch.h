// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "engine/result.h"

/// What an ArrivalWatch watches.
struct ArrivalSettings {
  QStringList folders;
  bool recursive = false;  ///< their sub-folders too (hidden ones left out)
  /// 0: the kernel tells of each file closed after writing or moved in (inotify); else the folders
  /// are read every so many seconds, for file systems that tell nothing (network shares).
  int poll_seconds = 0;
  QString ignored;  ///< a folder whose files are never taken (the outputs'), may be empty
};

/// How long a polled file's size and time must stay the same before it counts as complete.
inline constexpr int kSettleMilliseconds = 2000;

/// Whether a file of this name is never taken: hidden files and partial downloads (".*", "*.part",
/// "*.crdownload", "*.tmp", "*~"), and files that are no image by their suffix.
bool IsIgnoredArrival(const QString& name);

/// Finds the image files that appear in folders, each once it is complete: closed after writing
/// or moved in, or, when polling, unchanged for kSettleMilliseconds. A watched folder that
/// vanishes is told of and watched again when it returns; its files are then taken as arrivals.
/// Paths are absolute and canonical. Not thread-safe: one thread asks.
class ArrivalWatch {
 public:
  ArrivalWatch();
  ~ArrivalWatch();
  ArrivalWatch(const ArrivalWatch&) = delete;
  ArrivalWatch& operator=(const ArrivalWatch&) = delete;

  /// Starts watching; the failure naming the first folder that is missing or cannot be read.
  Result<void> Start(const ArrivalSettings& settings);

  /// The image files in the folders now, sorted: what a watch takes first.
  QStringList Present() const;

  /// Waits at most `timeout_ms` for arrivals and returns the complete files that arrived, sorted,
  /// each once (a file written again arrives again).
  QStringList Wait(int timeout_ms);

  /// What a person should know since the last call: folders gone, or back.
  QStringList TakeNotes();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
