/*
 * Turns the inputs of a render into jobs with fixed output paths, and into entries with a reason
 * for the inputs that get none. The inputs are expanded, sorted and stripped of repeats, then
 * walked once: one of two helpers names each output, which is checked against the inputs, the
 * outputs already claimed and the disk, in that order. All these path comparisons but the last go
 * through Key(), so they agree on what counts as one file. An entry's position in the finished
 * list decides its share, so nothing may reorder or drop entries after that list is built.
 */
#include "app/render_plan.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// Applied only to the files of a folder. QDir matches name filters without regard to case, so
// "A.JPG" is found; a file named directly is taken whatever its suffix.
const QStringList kImagePatterns = {QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                    QStringLiteral("*.jpeg")};

// kSame when the suffix names neither format.
OutputFormat FormatOfSuffix(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) return OutputFormat::kPng;
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return OutputFormat::kJpeg;
  return OutputFormat::kSame;
}

// Keeps the input's own spelling of the suffix when the format stays the same: "a.JPEG" gives
// ".JPEG". With a format chosen by the options the suffix is always "png" or "jpg".
RenderJob JobInFolder(const QString& input, const RenderOptions& options) {
  const QFileInfo info(input);
  RenderJob job{input, {}, options.format};
  QString suffix;
  if (options.format == OutputFormat::kSame) {
    job.format = FormatOfSuffix(input);
    suffix = info.suffix();
    // Comes after the suffix is read, so that the test below sees a mismatch and replaces it:
    // "scan.tif" is written as PNG and named ".png".
    if (job.format == OutputFormat::kSame) job.format = OutputFormat::kPng;
  }
  if (suffix.isEmpty() || FormatOfSuffix(input) != job.format) {
    suffix = job.format == OutputFormat::kJpeg ? QStringLiteral("jpg") : QStringLiteral("png");
  }
  // completeBaseName() drops the last suffix only, so "trip.v2.jpg" keeps "trip.v2".
  job.output = QDir(options.out_dir)
                   .filePath(info.completeBaseName() + options.suffix + QLatin1Char('.') + suffix);
  return job;
}

// The format comes from the first that names one: the option, the output's suffix, the input's
// suffix, then PNG. The output name stays as given, so "a.jpg" written to "x.out" is a JPEG.
RenderJob JobToFile(const QString& input, const RenderOptions& options) {
  RenderJob job{input, options.out_file, options.format};
  if (job.format == OutputFormat::kSame) job.format = FormatOfSuffix(options.out_file);
  if (job.format == OutputFormat::kSame) job.format = FormatOfSuffix(input);
  if (job.format == OutputFormat::kSame) job.format = OutputFormat::kPng;
  return job;
}

// canonicalFilePath() is empty for a path that does not exist, which would make all unwritten
// outputs look like one file; those fall back to the cleaned absolute path.
QString Key(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
}

}  // namespace

RenderPlan PlanRender(const RenderOptions& options) {
  // Each input file, and each argument that yields none, as one entry; `failure` is empty for a
  // file to render.
  struct Entry {
    QString path;
    QString failure;
  };
  QVector<Entry> entries;
  for (const QString& input : options.inputs) {
    const QFileInfo info(input);
    if (info.isDir()) {
      const QStringList names = QDir(input).entryList(kImagePatterns, QDir::Files, QDir::Name);
      if (names.isEmpty()) entries.append({input, QStringLiteral("holds no PNG or JPEG image")});
      for (const QString& name : names) entries.append({QDir(input).filePath(name), {}});
    } else if (info.exists()) {
      entries.append({input, {}});
    } else {
      entries.append({input, QStringLiteral("no such file or folder")});
    }
  }
  // Sorted by path, so that every machine given the same inputs in any order sees one list.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.path < b.path; });

  // A file named twice (itself and in its folder, or by two spellings) is one input.
  QSet<QString> input_keys;
  // The spelling that sorts first is the one kept. The set must be complete before the first
  // output is checked, since an output may hit an input that comes later in the list.
  entries.removeIf([&input_keys](const Entry& entry) {
    if (!entry.failure.isEmpty()) return false;
    const QString key = Key(entry.path);
    if (input_keys.contains(key)) return true;
    input_keys.insert(key);
    return false;
  });

  RenderPlan plan;
  const auto fail = [&plan](const QString& input, const QString& output, const QString& reason) {
    plan.failures.append({input, output, reason, input + QStringLiteral(": ") + reason});
  };
  QHash<QString, QString> claimed;  // output key → the input that writes it
  for (qsizetype position = 0; position < entries.size(); ++position) {
    // Outputs are claimed over every share, so that all shares agree on who writes what.
    const Entry& entry = entries[position];
    // Failures take a position too. With a count of 3, position 5 belongs to index 2; the count
    // must be at least 1.
    const bool ours = position % options.shard.count == options.shard.index;
    if (!entry.failure.isEmpty()) {
      if (ours) fail(entry.path, {}, entry.failure);
      continue;
    }
    const QString& input = entry.path;
    const RenderJob job =
        options.out_file.isEmpty() ? JobInFolder(input, options) : JobToFile(input, options);
    const QString key = Key(job.output);
    // Holds even with overwrite set.
    if (input_keys.contains(key)) {
      if (ours) {
        fail(input, job.output,
             QStringLiteral("the output would replace an input (%1)").arg(job.output));
      }
    } else if (claimed.contains(key)) {
      // The first in path order wins: with PNG output, "a.jpg" claims "a.png" in the output folder
      // and the input "a.png" fails.
      if (ours) {
        fail(input, job.output,
             QStringLiteral("same output as %1 (%2)").arg(claimed[key], job.output));
      }
    } else {
      // An output that is then skipped because it exists keeps its claim.
      claimed.insert(key, input);
      if (!ours) continue;
      if (!options.overwrite && QFileInfo::exists(job.output)) {
        const QString reason = QStringLiteral("exists, skipped (use --overwrite)");
        plan.skipped.append(
            {input, job.output, reason, job.output + QStringLiteral(": ") + reason});
      } else {
        plan.jobs.append(job);
      }
    }
  }
  return plan;
}
