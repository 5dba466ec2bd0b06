// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/render_resume.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "engine/prepared_layers.h"
#include "engine/template_layers.h"
#include "engine/text_template.h"

namespace {

// Lets a repeated render drop the jobs whose output already stands, and clears temporaries left
// beside the outputs. SkipDoneJobs looks each job's input up in the manifest, has LineOfWrittenJob
// build the line a write now would get, and drops the job only if the two are equal. That line
// takes in one digest of the output options and one of the filled-in texts. RemoveLeftTemporaries
// gathers names from jobs and skipped entries alike, so moving jobs between them does not change
// what it finds.
QString Sha256Hex(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Whether a caption of the layers needs more of a photo than its name and number.
bool CaptionsReadPhotos(const PreparedLayers& layers) {
  if (!layers.HasTemplates()) return false;
  for (const PassLayer& layer : layers.Sources()) {
    // One such caption is enough: SkipDoneJobs then has the photo read for each job it finds in
    // the manifest.
    if (IsTemplateLayer(layer) && TemplateReadsPhoto(layer.text.text)) return true;
  }
  return false;
}

// The photo as the render fills its captions in, read from its header and metadata only where a
// caption needs them.
TemplatePhoto PhotoOfJob(const RenderJob& job, bool read_photo) {
  TemplatePhoto photo;
  if (read_photo) {
    photo = PhotoAt(job.input);
  } else {
    photo.facts.file_name = QFileInfo(job.input).fileName();
  }
  // The number comes from the plan, not from the file, so both branches need it set here.
  photo.index = job.number;
  return photo;
}

}  // namespace

QString OutputOptionsDigest(const RenderOptions& options, ImageFormat format) {
  const OutputEncoding& encoding = options.encoding;
  // Names, order and enum values all go into the hash: changing one changes the digest, and lines
  // recorded before no longer match. An unset seed gives the same digest as the default one given
  // outright.
  const QStringList parts = {
      QStringLiteral("format=%1").arg(static_cast<int>(format)),
      QStringLiteral("quality=%1")
          .arg(encoding.quality ? QString::number(*encoding.quality) : QStringLiteral("same")),
      QStringLiteral("subsampling=%1")
          .arg(encoding.subsampling ? QString::number(static_cast<int>(*encoding.subsampling))
                                    : QStringLiteral("same")),
      QStringLiteral("strip-metadata=%1").arg(encoding.metadata.strip_metadata),
      QStringLiteral("strip-gps=%1").arg(encoding.metadata.strip_gps),
      QStringLiteral("layout=%1")
          .arg(options.fit ? QStringLiteral("fit") : QStringLiteral("pixels")),
      QStringLiteral("seed=%1").arg(options.seed.value_or(kDefaultRenderSeed)),
      // A JPEG that keeps its coding differs from one encoded whole.
      QStringLiteral("jpeg-quality-kept=%1").arg(encoding.keep_jpeg_quality),
      QStringLiteral("lossless=%1").arg(static_cast<int>(encoding.lossless)),
  };
  return Sha256Hex(parts.join(QLatin1Char('\n')).toUtf8());
}

QString FilledTextsDigest(const PreparedLayers& layers, const TemplatePhoto& photo) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const PassLayer& layer : layers.Sources()) {
    // Picture layers add nothing; a list without texts gets the digest of empty input.
    if (layer.kind != PassLayer::Kind::kText) continue;
    hash.addData(ExpandedLayer(layer, photo).text.text.toUtf8());
    hash.addData(QByteArrayView("\0", 1));  // texts end apart: "ab","c" is not "a","bc"
  }
  return QString::fromLatin1(hash.result().toHex());
}

std::optional<ManifestLine> LineOfWrittenJob(const RenderJob& job, const RenderOptions& options,
                                             const PreparedLayers& layers,
                                             const TemplatePhoto& photo) {
  std::optional<ManifestLine> line =
      CurrentLine(job.input, job.output, options.encoding.metadata.stamp.list_digest,
                  OutputOptionsDigest(options, job.format), FilledTextsDigest(layers, photo));
  // CurrentLine is not given the number, so it is filled in here.
  if (line) line->number = job.number;
  return line;
}

void SkipDoneJobs(RenderPlan& plan, const Manifest& manifest, const PreparedLayers& layers,
                  const RenderOptions& options) {
  if (manifest.by_input.isEmpty()) return;
  const bool read_photos = CaptionsReadPhotos(layers);
  plan.jobs.removeIf([&](const RenderJob& job) {
    // The lookup goes by absolute path, so an input named relative to the current folder is found
    // too.
    const auto recorded = manifest.by_input.constFind(QFileInfo(job.input).absoluteFilePath());
    if (recorded == manifest.by_input.constEnd()) return false;
    const std::optional<ManifestLine> now =
        LineOfWrittenJob(job, options, layers, PhotoOfJob(job, read_photos));
    // An input or output that is gone gives no line, and the job stays to be rendered.
    if (!now || !(*now == *recorded)) return false;
    const QString reason = QStringLiteral("done by an earlier run");
    plan.skipped.append({job.input, job.output, reason, job.input + QStringLiteral(": ") + reason,
                         SkipReason::kDone});
    return true;
  });
}

int RemoveLeftTemporaries(const RenderPlan& plan, const QString& out_folder) {
  QSet<QString> outputs;
  for (const RenderJob& job : plan.jobs) outputs.insert(QFileInfo(job.output).fileName());
  for (const PlannedMiss& miss : plan.skipped) outputs.insert(QFileInfo(miss.output).fileName());
  const QDir folder(out_folder);
  int removed = 0;
  // Names that start with a dot are hidden on Unix, so without QDir::Hidden none would be listed.
  for (const QString& name :
       folder.entryList({QStringLiteral(".*.????????")}, QDir::Files | QDir::Hidden)) {
    // "." + the output's name + "." + eight hex digits
    const QString output = name.mid(1, name.size() - 10);
    // The 10 cut off above is two dots and eight digits: ".a.jpg.1A2B3C4D" has 15 characters,
    // which leaves the 5 of "a.jpg".
    bool hex = false;
    name.right(8).toUInt(&hex, 16);
    // The pattern alone also matches names such as ".notes.markdown", whose last eight characters
    // are not hex.
    if (!hex || !outputs.contains(output)) continue;
    if (QFile::remove(folder.filePath(name))) ++removed;
  }
  return removed;
}
