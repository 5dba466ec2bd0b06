// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/render_dry_run.h"

#include <QImageReader>
#include <QJsonDocument>
#include <algorithm>

#include "document/cut_marks_note.h"
#include "engine/prepared_layers.h"
#include "engine/template_layers.h"

namespace {

// One input as the dry run reports it.
struct DryRunRow {
  QString input;
  // Empty when there is no output to name; the text form then leaves out the arrow.
  QString output;
  InputStatus status = InputStatus::kWritten;
  // Set for skipped inputs; planned jobs and failures carry kNone.
  SkipReason reason = SkipReason::kNone;
  // The cut layers of an input to be written, else the reason it is skipped or fails.
  QString message;
};

// The layers that the input's size, as its header gives it (upright), would cut or leave off.
QString CutNote(const RenderJob& job, const PreparedLayers& layers) {
  TemplatePhoto photo;
  // Templates need the photo's facts to know how wide a caption gets; without them the size alone
  // is enough.
  if (layers.HasTemplates()) {
    photo = PhotoAt(job.input);
  } else {
    QImageReader reader(job.input);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // The reader gives the size as stored, even with auto transform on. The quarter-turn bit is
    // set in each transformation that swaps the sides, so a stored 4000x3000 photo becomes
    // 3000x4000, the size the layers are placed on.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
    photo.facts.size = size;
  }
  photo.index = job.number;
  // An unread size has negative sides, and no layer can be placed against it.
  if (!photo.facts.size.isValid()) return QStringLiteral("its size cannot be read from its header");
  return CutMarksNote(layers.Sources(), layers.CutLayers(photo.facts.size, photo));
}

QString ActionText(const DryRunRow& row) {
  switch (row.status) {
    case InputStatus::kWritten:
      return QStringLiteral("write");
    case InputStatus::kSkipped:
      return QStringLiteral("skip");
    case InputStatus::kFailed:
      return QStringLiteral("fail");
  }
  return {};
}

}  // namespace

// Gathers jobs, skips and failures into one list of rows, sorts it and prints it in the form asked
// for. The exit status comes from the planning alone; a note about cut layers does not change it.
int RunDryRun(const RenderPlan& plan, const PreparedLayers& layers, const RenderOptions& options,
              CommandStreams& streams) {
  QVector<DryRunRow> rows;
  for (const RenderJob& job : plan.jobs) {
    rows.append(
        {job.input, job.output, InputStatus::kWritten, SkipReason::kNone, CutNote(job, layers)});
  }
  bool kept_or_failed = !plan.failures.isEmpty();
  for (const PlannedMiss& miss : plan.skipped) {
    rows.append({miss.input, miss.output, InputStatus::kSkipped, miss.skip, miss.reason});
    // An input that an earlier run finished is no trouble, any other skip is.
    if (miss.skip != SkipReason::kDone) kept_or_failed = true;
  }
  for (const PlannedMiss& miss : plan.failures) {
    rows.append({miss.input, miss.output, InputStatus::kFailed, SkipReason::kNone, miss.reason});
  }
  // Stable, so rows with the same input keep the order they were added in: jobs, skips, failures.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const DryRunRow& a, const DryRunRow& b) { return a.input < b.input; });
  const QString share = QStringLiteral("%1/%2").arg(options.shard.index).arg(options.shard.count);
  for (const DryRunRow& row : rows) {
    if (options.progress_json) {
      QJsonObject object =
          ProgressJsonObject(row.input, row.output, row.status, 0, row.message, row.reason);
      // The shared builder wants a duration; the 0 passed for it is taken out again because
      // nothing was timed.
      object.remove(QStringLiteral("milliseconds"));
      object.insert(QStringLiteral("share"), share);
      object.insert(QStringLiteral("dry_run"), true);
      streams.out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
      continue;
    }
    streams.out << row.input;
    if (!row.output.isEmpty()) streams.out << " -> " << row.output;
    streams.out << " (share " << share << "): " << ActionText(row);
    if (!row.message.isEmpty()) streams.out << ": " << row.message;
    streams.out << '\n';
  }
  streams.out.flush();
  return kept_or_failed ? kExitFailed : kExitDone;
}
