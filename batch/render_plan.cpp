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
#include "engine/output_format.h"

namespace {

const QStringList kImagePatterns = {
    QStringLiteral("*.png"),  QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
    QStringLiteral("*.webp"), QStringLiteral("*.tif"), QStringLiteral("*.tiff"),
    QStringLiteral("*.bmp"),  QStringLiteral("*.gif"), QStringLiteral("*.heic"),
    QStringLiteral("*.heif"), QStringLiteral("*.avif")};

// The output format a path's suffix names; none for suffixes of formats that are not written.
std::optional<ImageFormat> WrittenFormatOf(const QString& path) {
  return WrittenFormatOfSuffix(QFileInfo(path).suffix());
}

RenderJob JobInFolder(const QString& input, const RenderOptions& options) {
  const QFileInfo info(input);
  const std::optional<ImageFormat> input_format = WrittenFormatOf(input);
  RenderJob job{input, {}, options.format.value_or(OutputFormatFor(input))};
  const QString suffix = input_format == job.format ? info.suffix() : SuffixOfFormat(job.format);
  job.output = QDir(options.out_dir)
                   .filePath(info.completeBaseName() + options.suffix + QLatin1Char('.') + suffix);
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
};

// The entries of the arguments, folders expanded, sorted by path (so that every machine given
// the same inputs in any order sees one list), a file named twice (itself and in its folder, or
// by two spellings) kept once; `input_keys` gets the kept files' keys.
QVector<InputEntry> ListInputs(const QStringList& inputs, QSet<QString>& input_keys) {
  QVector<InputEntry> entries;
  for (const QString& input : inputs) {
    const QFileInfo info(input);
    if (info.isDir()) {
      const QStringList names = QDir(input).entryList(kImagePatterns, QDir::Files, QDir::Name);
      if (names.isEmpty()) {
        entries.append({input, QStringLiteral("holds no image file"), input});
      }
      for (const QString& name : names) entries.append({QDir(input).filePath(name), {}, name});
    } else if (info.exists()) {
      entries.append({input, {}, input});
    } else {
      entries.append({input, QStringLiteral("no such file or folder"), input});
    }
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const InputEntry& a, const InputEntry& b) { return a.path < b.path; });
  entries.removeIf([&input_keys](const InputEntry& entry) {
    if (!entry.failure.isEmpty()) return false;
    const QString key = Key(entry.path);
    if (input_keys.contains(key)) return true;
    input_keys.insert(key);
    return false;
  });
  return entries;
}

}  // namespace

RenderPlan PlanRender(const RenderOptions& options) {
  QSet<QString> input_keys;
  const QVector<InputEntry> entries = ListInputs(options.inputs, input_keys);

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
    RenderJob job =
        options.out_file.isEmpty() ? JobInFolder(input, options) : JobToFile(input, options);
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

QVector<RenderJob> ListRenderInputs(const QStringList& inputs) {
  QSet<QString> input_keys;
  QVector<RenderJob> listed;
  qint64 number = 0;
  for (const InputEntry& entry : ListInputs(inputs, input_keys)) {
    if (!entry.failure.isEmpty()) continue;
    RenderJob job;
    job.input = entry.path;
    job.number = number++;
    listed.append(job);
  }
  return listed;
}
