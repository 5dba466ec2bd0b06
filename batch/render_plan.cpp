// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/render_plan.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

#include "batch/input_share.h"
#include "batch/output_name.h"
#include "engine/output_format.h"

namespace {

// The suffixes of the image files a folder gives, in lower case. Looked up, not matched as
// wildcards: a tree of 100,000 files is listed in a few seconds.
const QSet<QString> kImageSuffixes = {
    QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("webp"),
    QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("bmp"),  QStringLiteral("gif"),
    QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif")};

}  // namespace

bool IsImageFileName(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot >= 0 && kImageSuffixes.contains(name.mid(dot + 1).toLower());
}

namespace {

// The output format a path's suffix names; none for suffixes of formats that are not written.
std::optional<ImageFormat> WrittenFormatOf(const QString& path) {
  return WrittenFormatOfSuffix(QFileInfo(path).suffix());
}

// `within`: the input's folder below the folder it was found in ("" for none), which its output
// keeps under the output folder.
RenderJob JobInFolder(const QString& input, const QString& within, const RenderOptions& options,
                      qint64 number) {
  const QFileInfo info(input);
  const std::optional<ImageFormat> input_format = WrittenFormatOf(input);
  RenderJob job{input, {}, options.format.value_or(OutputFormatFor(input))};
  const QString suffix = input_format == job.format ? info.suffix() : SuffixOfFormat(job.format);
  job.output = QDir(QDir(options.out_dir).filePath(within))
                   .filePath(OutputBaseName(input, options, number) + QLatin1Char('.') + suffix);
  return job;
}

RenderJob JobToFile(const QString& input, const RenderOptions& options) {
  const ImageFormat format =
      options.format.value_or(WrittenFormatOf(options.out_file).value_or(OutputFormatFor(input)));
  return RenderJob{input, options.out_file, format};
}

QString Key(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
}

// Each input file, and each argument that yields none, as one entry; `failure` is empty for a
// file to render.
struct InputEntry {
  QString path;
  QString failure;
  QString share_key;  ///< the path within the folder it was found in, or the argument
  QString within;     ///< the folder within the folder it was found in, "" at its top
  QString key;        ///< Key(path) where the listing knew it already, else empty
};

// The image files of a folder and, when `recursive`, of its sub-folders that are neither hidden
// nor links (a link may lead back up: a loop) nor `skipped` (the output folder). A sub-folder that
// cannot be read is an entry that fails; the rest goes on.
QVector<InputEntry> ListFolder(const QString& top, bool recursive, const QString& skipped) {
  QVector<InputEntry> entries;
  QStringList within_queue{QString()};
  for (qsizetype i = 0; i < within_queue.size(); ++i) {
    const QString within = within_queue[i];
    const QDir folder(within.isEmpty() ? top : QDir(top).filePath(within));
    if (!within.isEmpty() && !folder.isReadable()) {
      entries.append(
          {folder.path(), QStringLiteral("the folder cannot be read"), within, within, {}});
      continue;
    }
    // The folder's own path is resolved once; a file that is a link is resolved by itself.
    const QString folder_key = QFileInfo(folder.path()).canonicalFilePath();
    const QDir::Filters kinds =
        recursive ? QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files;
    for (const QFileInfo& found : folder.entryInfoList(kinds, QDir::NoSort)) {
      const QString name = found.fileName();
      if (found.isDir()) {
        if (found.isSymLink() || (!skipped.isEmpty() && found.canonicalFilePath() == skipped)) {
          continue;
        }
        within_queue << (within.isEmpty() ? name : within + u'/' + name);
        continue;
      }
      if (!IsImageFileName(name)) continue;
      const QString share_key = within.isEmpty() ? name : within + u'/' + name;
      const QString key =
          found.isSymLink() || folder_key.isEmpty() ? QString() : folder_key + u'/' + name;
      entries.append({folder.filePath(name), {}, share_key, within, key});
    }
    if (!recursive) break;
  }
  return entries;
}

// The entries of the arguments, folders expanded, sorted by path (so that every machine given
// the same inputs in any order sees one list), a file named twice (itself and in its folder, or
// by two spellings) kept once; `input_keys` gets the kept files' keys.
QVector<InputEntry> ListInputs(const QStringList& inputs, const RenderOptions& options,
                               QSet<QString>& input_keys) {
  QVector<InputEntry> entries;
  const QString out_folder =
      options.out_dir.isEmpty() ? QString() : QFileInfo(options.out_dir).canonicalFilePath();
  for (const QString& input : inputs) {
    const QFileInfo info(input);
    if (info.isDir()) {
      const QVector<InputEntry> found = ListFolder(input, options.recursive, out_folder);
      const bool any_file = std::any_of(found.cbegin(), found.cend(), [](const InputEntry& entry) {
        return entry.failure.isEmpty();
      });
      if (!any_file) entries.append({input, QStringLiteral("holds no image file"), input, {}, {}});
      entries += found;
    } else if (info.exists()) {
      entries.append({input, {}, input, {}, {}});
    } else {
      entries.append({input, QStringLiteral("no such file or folder"), input, {}, {}});
    }
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const InputEntry& a, const InputEntry& b) { return a.path < b.path; });
  entries.removeIf([&input_keys](const InputEntry& entry) {
    if (!entry.failure.isEmpty()) return false;
    const QString key = entry.key.isEmpty() ? Key(entry.path) : entry.key;
    if (input_keys.contains(key)) return true;
    input_keys.insert(key);
    return false;
  });
  return entries;
}

}  // namespace

RenderPlan PlanRender(const RenderOptions& options) {
  QSet<QString> input_keys;
  const QVector<InputEntry> entries = ListInputs(options.inputs, options, input_keys);

  RenderPlan plan;
  const auto fail = [&plan](const QString& input, const QString& output, const QString& reason) {
    plan.failures.append({input, output, reason, input + QStringLiteral(": ") + reason});
  };
  QHash<QString, QString> claimed;  // output key → the input that writes it
  qint64 number = 0;                // of the inputs that exist, in sorted order
  for (const InputEntry& entry : entries) {
    // Outputs are claimed over every share, so that all shares agree on who writes what.
    const bool ours = ShareOfInput(entry.share_key, options.shard.count) == options.shard.index;
    if (!entry.failure.isEmpty()) {
      if (ours) fail(entry.path, {}, entry.failure);
      continue;
    }
    const QString& input = entry.path;
    RenderJob job = options.out_file.isEmpty() ? JobInFolder(input, entry.within, options, number)
                                               : JobToFile(input, options);
    // A resumed run replaces every output its manifest does not vouch for.
    job.replace_existing = options.overwrite || options.resume;
    job.restamp = options.restamp;
    job.number = number++;
    const QString key = Key(job.output);
    if (input_keys.contains(key)) {
      if (ours) {
        fail(input, job.output,
             QStringLiteral("the output would replace an input (%1)").arg(job.output));
      }
    } else if (claimed.contains(key)) {
      if (ours) {
        fail(input, job.output,
             QStringLiteral("same output as %1 (%2)").arg(claimed[key], job.output));
      }
    } else {
      claimed.insert(key, input);
      if (!ours) continue;
      if (!job.replace_existing && QFileInfo::exists(job.output)) {
        const QString reason = QStringLiteral("exists, skipped (use --overwrite)");
        plan.skipped.append({input, job.output, reason, job.output + QStringLiteral(": ") + reason,
                             SkipReason::kExists});
      } else {
        plan.jobs.append(job);
      }
    }
  }
  return plan;
}

std::optional<QString> MakeOutputFolders(const RenderPlan& plan) {
  QSet<QString> made;
  for (const RenderJob& job : plan.jobs) {
    const QString folder = QFileInfo(job.output).path();
    if (made.contains(folder)) continue;
    if (!QDir().mkpath(folder)) return folder;
    made.insert(folder);
  }
  return std::nullopt;
}

QVector<RenderJob> ListRenderInputs(const QStringList& inputs, bool recursive) {
  QSet<QString> input_keys;
  QVector<RenderJob> listed;
  qint64 number = 0;
  RenderOptions options;
  options.inputs = inputs;
  options.recursive = recursive;
  for (const InputEntry& entry : ListInputs(inputs, options, input_keys)) {
    if (!entry.failure.isEmpty()) continue;
    RenderJob job;
    job.input = entry.path;
    job.number = number++;
    listed.append(job);
  }
  return listed;
}
