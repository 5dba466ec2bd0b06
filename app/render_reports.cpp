// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/render_reports.h"

#include <QJsonDocument>

#include "batch/render_job.h"
#include "batch/render_plan.h"
#include "engine/lossless_fallback.h"

void ReportInput(CommandStreams& streams, const RenderOptions& options, const QString& input,
                 const QString& output, InputStatus status, qint64 milliseconds,
                 const QString& message, SkipReason reason) {
  if (!options.progress_json) return;
  streams.out << ProgressJsonLine(input, output, status, milliseconds, message, reason) << '\n';
  // Flushed line by line, so that a program reading the output through a pipe follows the progress
  // as it happens.
  streams.out.flush();
}

void ReportOutcome(CommandStreams& streams, const RenderOptions& options, const RenderJob& job,
                   InputStatus status, const RenderOutcome& outcome) {
  if (!options.progress_json) return;
  // Built as an object, not a finished line, because the way is added to it before it is written.
  // The compact form keeps it on one line.
  QJsonObject object =
      ProgressJsonObject(job.input, job.output, status, outcome.milliseconds, outcome.note,
                         outcome.already_stamped ? SkipReason::kStamped : SkipReason::kNone);
  if (outcome.written) AddWay(object, outcome.lossless, LosslessFallbackName(outcome.fallback));
  streams.out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << '\n';
  streams.out.flush();
}

// Goes through the failures first, then the skipped inputs. Both report 0 milliseconds, as nothing
// was rendered for them.
void ReportMisses(CommandStreams& streams, const RenderOptions& options, const RenderPlan& plan) {
  for (const PlannedMiss& miss : plan.failures) {
    streams.err << miss.line << '\n';
    ReportInput(streams, options, miss.input, miss.output, InputStatus::kFailed, 0, miss.reason);
  }
  int done = 0;
  for (const PlannedMiss& miss : plan.skipped) {
    // Inputs done by an earlier run are counted, not named: a resumed batch may hold thousands.
    if (miss.skip == SkipReason::kDone) {
      ++done;
    } else {
      streams.err << miss.line << '\n';
    }
    // Outside the branch above, so the inputs that stderr only counts still get a progress line
    // each.
    ReportInput(streams, options, miss.input, miss.output, InputStatus::kSkipped, 0, miss.reason,
                miss.skip);
  }
  // Written after the loop, when the count is final.
  if (done > 0) streams.err << done << " of the inputs done by an earlier run, skipped\n";
  streams.err.flush();
}
