#include "app/render_plan.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

const QStringList kImagePatterns = {QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                                    QStringLiteral("*.jpeg")};

// kSame when the suffix names neither format.
OutputFormat FormatOfSuffix(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("png")) return OutputFormat::kPng;
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return OutputFormat::kJpeg;
  return OutputFormat::kSame;
}

RenderJob JobInFolder(const QString& input, const RenderOptions& options) {
  const QFileInfo info(input);
  RenderJob job{input, {}, options.format};
  QString suffix;
  if (options.format == OutputFormat::kSame) {
    job.format = FormatOfSuffix(input);
    suffix = info.suffix();
    if (job.format == OutputFormat::kSame) job.format = OutputFormat::kPng;
  }
  if (suffix.isEmpty() || FormatOfSuffix(input) != job.format) {
    suffix = job.format == OutputFormat::kJpeg ? QStringLiteral("jpg") : QStringLiteral("png");
  }
  job.output = QDir(options.out_dir)
                   .filePath(info.completeBaseName() + options.suffix + QLatin1Char('.') + suffix);
  return job;
}

RenderJob JobToFile(const QString& input, const RenderOptions& options) {
  RenderJob job{input, options.out_file, options.format};
  if (job.format == OutputFormat::kSame) job.format = FormatOfSuffix(options.out_file);
  if (job.format == OutputFormat::kSame) job.format = FormatOfSuffix(input);
  if (job.format == OutputFormat::kSame) job.format = OutputFormat::kPng;
  return job;
}

QString Key(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
}

}  // namespace

RenderPlan PlanRender(const RenderOptions& options) {
  RenderPlan plan;
  QStringList files;
  for (const QString& input : options.inputs) {
    const QFileInfo info(input);
    if (info.isDir()) {
      const QStringList names = QDir(input).entryList(kImagePatterns, QDir::Files, QDir::Name);
      if (names.isEmpty()) plan.failures << input + QStringLiteral(": holds no PNG or JPEG image");
      for (const QString& name : names) files << QDir(input).filePath(name);
    } else if (info.exists()) {
      files << input;
    } else {
      plan.failures << input + QStringLiteral(": no such file or folder");
    }
  }

  QSet<QString> input_keys;
  for (const QString& input : files) input_keys.insert(Key(input));
  QHash<QString, QString> claimed;  // output key → the input that writes it
  for (const QString& input : files) {
    const RenderJob job =
        options.out_file.isEmpty() ? JobInFolder(input, options) : JobToFile(input, options);
    const QString key = Key(job.output);
    if (input_keys.contains(key)) {
      plan.failures
          << input + QStringLiteral(": the output would replace an input (%1)").arg(job.output);
    } else if (claimed.contains(key)) {
      plan.failures << input +
                           QStringLiteral(": same output as %1 (%2)").arg(claimed[key], job.output);
    } else if (!options.overwrite && QFileInfo::exists(job.output)) {
      claimed.insert(key, input);
      plan.skipped << job.output + QStringLiteral(": exists, skipped (use --overwrite)");
    } else {
      claimed.insert(key, input);
      plan.jobs.append(job);
    }
  }
  return plan;
}
