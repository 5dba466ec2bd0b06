// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/manifest_recorder.h"

#include "batch/render_job.h"
#include "batch/render_resume.h"

bool ManifestRecorder::Open(const QString& path, bool anew) {
  const Result<void> opened = writer_.Open(path, anew);
  if (opened) return true;
  streams_.err << path << ": " << opened.Why().detail << '\n';
  return false;
}

void ManifestRecorder::Record(const RenderJob& job, const RenderOutcome& outcome) {
  const std::optional<ManifestLine> line = LineOfWrittenJob(job, options_, layers_, outcome.photo);
  if (!line || failed_) return;
  const Result<void> appended = writer_.Append(*line);
  if (appended) return;
  // Said once: the outputs are in place all the same, and a rerun renders them again.
  failed_ = true;
  streams_.err << "the manifest cannot be written (" << appended.Why().detail
               << "): a rerun with --resume renders these outputs again\n";
}
