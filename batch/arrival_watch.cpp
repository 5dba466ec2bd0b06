// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/arrival_watch.h"

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "batch/render_plan.h"
#include "engine/failure.h"

namespace {

// How often a folder that vanished is looked for.
constexpr int kGoneCheckMilliseconds = 1000;

// IN_CREATE is there for new sub-folders; a file is taken only when closed after writing or moved
// in. The last two flags make adding a watch fail for anything but a real folder, links included.
constexpr uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

// Why a folder cannot be watched, or none: it must be there and be read.
std::optional<Failure> FolderProblem(const QString& folder) {
  // Opening the folder tests that it can be read, which a check for existence would not.
  const QByteArray name = QFile::encodeName(folder);
  DIR* dir = opendir(name.constData());
  if (dir == nullptr) {
    // Saved at once, because later calls may overwrite errno.
    const int error = errno;
    return Failure{FailureKindOfErrno(error), error,
                   QStringLiteral("%1: %2").arg(folder, QString::fromLocal8Bit(strerror(error)))};
  }
  closedir(dir);
  return std::nullopt;
}

// What a polled file looked like when last read.
struct Sighting {
  // No file has this size, so the first look at one always counts as a change.
  qint64 size = -1;
  qint64 modified_ms = 0;
  // On the watch's own clock, not the time of day.
  qint64 unchanged_since_ms = 0;
  // Already handed out, or there when polling began; a change to the file clears it.
  bool taken = false;
};

}  // namespace

bool IsIgnoredArrival(const QString& name) {
  static const QStringList partial = {QStringLiteral(".part"), QStringLiteral(".crdownload"),
                                      QStringLiteral(".tmp")};
  if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('~'))) return true;
  for (const QString& suffix : partial) {
    // Ignores case, so "A.JPG.PART" is left alone too.
    if (name.endsWith(suffix, Qt::CaseInsensitive)) return true;
  }
  return !IsImageFileName(name);
}

// Serves both ways of watching. With inotify, `fd` is open and `folder_of_watch` turns events into
// paths; when polling, `fd` stays -1 and `seen` remembers the files between scans. Vanished
// folders and notes are shared by both.
struct ArrivalWatch::State {
  ArrivalSettings settings;
  QStringList top;  ///< the watched folders, canonical
  QString ignored;  ///< canonical, or empty
  int fd = -1;      ///< inotify; -1 when polling
  QHash<int, QString> folder_of_watch;
  QSet<QString> gone;  ///< top folders that vanished
  QStringList notes;
  QElapsedTimer clock;
  qint64 next_gone_check_ms = 0;
  qint64 next_scan_ms = 0;
  QHash<QString, Sighting> seen;  ///< polling only

  bool Ignored(const QString& folder) const {
    // The slash keeps a neighbour apart: with "/p/out" ignored, "/p/out2" is not.
    return !ignored.isEmpty() && (folder == ignored || folder.startsWith(ignored + u'/'));
  }

  // The folder and, when recursive, its sub-folders that are neither hidden nor links.
  QStringList Tree(const QString& folder) const {
    QStringList folders{folder};
    if (!settings.recursive) return folders;
    // The list grows while it is walked, so it is indexed: appending could invalidate an iterator.
    // Leaving out links keeps a link to a parent from making the walk endless.
    for (qsizetype i = 0; i < folders.size(); ++i) {
      const QFileInfoList subs =
          QDir(folders[i]).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
      for (const QFileInfo& sub : subs) {
        if (sub.isSymLink() || Ignored(sub.absoluteFilePath())) continue;
        folders << sub.absoluteFilePath();
      }
    }
    return folders;
  }

  QStringList FilesIn(const QString& folder) const {
    QStringList files;
    for (const QString& each : Tree(folder)) {
      // Tree() puts its starting folder in without this check.
      if (Ignored(each)) continue;
      for (const QString& name : QDir(each).entryList(QDir::Files, QDir::Name)) {
        if (!IsIgnoredArrival(name)) files << QDir(each).filePath(name);
      }
    }
    return files;
  }

  // Watches the folder and its tree; the files already in the new sub-folders arrive with them.
  void WatchTree(const QString& folder, QSet<QString>* arrivals) {
    // The watches are set before the files are listed, so a file finished in between is found by
    // one or the other; the set keeps it single if both find it.
    for (const QString& each : Tree(folder)) {
      if (Ignored(each)) continue;
      const int watch = inotify_add_watch(fd, QFile::encodeName(each).constData(), kFolderEvents);
      if (watch >= 0) folder_of_watch.insert(watch, each);
    }
    // Null at the start, when Present() lists the files instead.
    if (arrivals) {
      for (const QString& file : FilesIn(folder)) arrivals->insert(file);
    }
  }

  // Removing a watch makes the kernel send IN_IGNORED for it. Take() no longer finds that watch in
  // the table and drops the event.
  void ForgetTree(const QString& folder) {
    for (auto it = folder_of_watch.begin(); it != folder_of_watch.end();) {
      if (it.value() == folder || it.value().startsWith(folder + u'/')) {
        inotify_rm_watch(fd, it.key());
        it = folder_of_watch.erase(it);
      } else {
        ++it;
      }
    }
  }

  void MarkGone(const QString& folder) {
    // Only the watched folders themselves are noted, and once for each disappearance; a deleted
    // sub-folder passes silently.
    if (!top.contains(folder) || gone.contains(folder)) return;
    gone.insert(folder);
    notes << QStringLiteral("%1: the folder is gone; it is watched again when it returns")
                 .arg(folder);
  }

  // Looks for vanished folders now and then; one that is back is watched and its files arrive.
  void CheckGone(QSet<QString>& arrivals) {
    if (gone.isEmpty() || clock.elapsed() < next_gone_check_ms) return;
    next_gone_check_ms = clock.elapsed() + kGoneCheckMilliseconds;
    // Walks a copy, as the loop removes from the set.
    for (const QString& folder : QStringList(gone.cbegin(), gone.cend())) {
      if (FolderProblem(folder)) continue;
      gone.remove(folder);
      notes << QStringLiteral("%1: the folder is back and watched again").arg(folder);
      if (fd >= 0) {
        WatchTree(folder, &arrivals);
      } else {
        // Forgotten files count as new at the next scan and arrive once they have settled.
        for (const QString& file : FilesIn(folder)) seen.remove(file);  // taken anew
      }
    }
  }

  void ReadEvents(QSet<QString>& arrivals) {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
      // The descriptor does not block: once the queue is empty the read fails, and that ends the
      // loop.
      const ssize_t length = read(fd, buffer, sizeof buffer);
      if (length <= 0) return;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Events vary in length: 16 bytes of header and a padded name, so a name field of 16 bytes
        // moves on by 32.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        Take(*event, arrivals);
      }
    }
  }

  void Take(const inotify_event& event, QSet<QString>& arrivals) {
    const auto found = folder_of_watch.constFind(event.wd);
    if (found == folder_of_watch.constEnd()) return;
    // A copy, because ForgetTree() erases the entry it comes from.
    const QString folder = found.value();
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
      // A folder moved away keeps its watch: it is no longer where it was watched.
      ForgetTree(folder);
      MarkGone(folder);
      return;
    }
    // Events about the folder itself carry no name.
    if (event.len == 0) return;
    const QString name = QFile::decodeName(event.name);
    const QString path = QDir(folder).filePath(name);
    if (event.mask & IN_ISDIR) {
      const bool arrived = event.mask & (IN_CREATE | IN_MOVED_TO);
      // A new sub-folder may hold files before its watch exists, so WatchTree() also lists what is
      // in it.
      if (arrived && settings.recursive && !name.startsWith(u'.') && !Ignored(path)) {
        WatchTree(path, &arrivals);
      }
      return;
    }
    if ((event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) && !IsIgnoredArrival(name)) {
      arrivals.insert(path);
    }
  }

  // Reads every folder and takes each file whose size and time stayed put long enough.
  void Scan(QSet<QString>& arrivals) {
    const qint64 now = clock.elapsed();
    QSet<QString> present;
    for (const QString& folder : top) {
      if (gone.contains(folder)) continue;
      if (FolderProblem(folder)) {
        MarkGone(folder);
        continue;
      }
      for (const QString& file : FilesIn(folder)) {
        present.insert(file);
        const QFileInfo info(file);
        Sighting& sighting = seen[file];
        const qint64 modified = info.lastModified().toMSecsSinceEpoch();
        // Any change restarts the wait and clears `taken`, so a file rewritten after it was handed
        // out arrives again. One first seen at 10000 ms and the same at 15000 ms has stayed put
        // for 5000 ms, which is held against the settling time.
        if (sighting.size != info.size() || sighting.modified_ms != modified) {
          sighting = {info.size(), modified, now, false};
          continue;
        }
        if (!sighting.taken && now - sighting.unchanged_since_ms >= kSettleMilliseconds) {
          sighting.taken = true;
          arrivals.insert(file);
        }
      }
    }
    // Forgets files that are no longer there, so one that is deleted and comes back counts as new.
    seen.removeIf([&present](const auto& entry) { return !present.contains(entry.key()); });
  }
};

ArrivalWatch::ArrivalWatch() : state_(std::make_unique<State>()) {}

ArrivalWatch::~ArrivalWatch() {
  if (state_->fd >= 0) close(state_->fd);
}

Result<void> ArrivalWatch::Start(const ArrivalSettings& settings) {
  State& state = *state_;
  state.settings = settings;
  state.clock.start();
  for (const QString& folder : settings.folders) {
    if (std::optional<Failure> problem = FolderProblem(folder)) return *problem;
    // Canonical paths let Ignored(), MarkGone() and ForgetTree() compare plain strings.
    state.top << QFileInfo(folder).canonicalFilePath();
  }
  if (!settings.ignored.isEmpty()) {
    const QFileInfo ignored(settings.ignored);
    // An output folder not made yet has no canonical path, and an empty one would mean that
    // nothing is ignored.
    state.ignored = ignored.exists() ? ignored.canonicalFilePath() : ignored.absoluteFilePath();
  }
  if (settings.poll_seconds > 0) {
    // What is there now is taken by Present(); the scans look for what changes after.
    QSet<QString> ignored;
    // Hands nothing out, since each file is new to it; it only fills `seen`.
    state.Scan(ignored);
    for (Sighting& sighting : state.seen) sighting.taken = true;
    state.next_scan_ms = settings.poll_seconds * qint64{1000};
    return {};
  }
  // ReadEvents() reads until nothing is left and would hang without IN_NONBLOCK.
  state.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (state.fd < 0) {
    const int error = errno;
    return Failure{
        FailureKindOfErrno(error), error,
        QStringLiteral("cannot watch folders: %1").arg(QString::fromLocal8Bit(strerror(error)))};
  }
  for (const QString& folder : state.top) state.WatchTree(folder, nullptr);
  return {};
}

QStringList ArrivalWatch::Present() const {
  QStringList files;
  for (const QString& folder : state_->top) files << state_->FilesIn(folder);
  std::sort(files.begin(), files.end());
  // Repeats come up when a folder is given twice or, when recursive, lies inside another; unique()
  // needs the sorted order.
  files.erase(std::unique(files.begin(), files.end()), files.end());
  return files;
}

// Looks for vanished folders before testing the time left, so even a timeout of 0 does that much.
QStringList ArrivalWatch::Wait(int timeout_ms) {
  State& state = *state_;
  QSet<QString> arrivals;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    state.CheckGone(arrivals);
    const qint64 left = timeout_ms - waited.elapsed();
    if (!arrivals.isEmpty() || left <= 0) break;
    // Wake for the next look at a vanished folder or the next scan, whichever comes first.
    qint64 nap = left;
    if (!state.gone.isEmpty()) nap = std::min<qint64>(nap, kGoneCheckMilliseconds);
    if (state.fd >= 0) {
      pollfd watched{state.fd, POLLIN, 0};
      // A timeout or an interrupted poll just goes round again, where the time left is worked out
      // anew.
      if (poll(&watched, 1, static_cast<int>(nap)) > 0) state.ReadEvents(arrivals);
      continue;
    }
    const qint64 until_scan = state.next_scan_ms - state.clock.elapsed();
    if (until_scan > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(nap, until_scan)));
      continue;
    }
    // Set before the scan, so the interval counts from its start.
    state.next_scan_ms = state.clock.elapsed() + state.settings.poll_seconds * qint64{1000};
    state.Scan(arrivals);
  }
  QStringList files(arrivals.cbegin(), arrivals.cend());
  // A QSet has no fixed order; sorting has photos that arrive together handed on by path.
  std::sort(files.begin(), files.end());
  return files;
}

QStringList ArrivalWatch::TakeNotes() { return std::exchange(state_->notes, {}); }
