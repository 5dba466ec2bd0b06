// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

#include "app/command_streams.h"
#include "batch/render_manifest.h"
#include "batch/render_options.h"

class PreparedLayers;
struct RenderJob;
struct RenderOutcome;

/// Records each output written in the manifest of a resumable run, as soon as it is in place.
class ManifestRecorder {
 public:
  ManifestRecorder(const RenderOptions& options, const PreparedLayers& layers,
                   CommandStreams& streams)
      : options_(options), layers_(layers), streams_(streams) {}

  /// Opens the manifest; false (with the reason on stderr) when it cannot be written.
  bool Open(const QString& path, bool anew);

  bool ClaimAlone() { return writer_.ClaimAlone(); }
  void Share() { writer_.Share(); }

  /// Appends the job's line; a failure is said once and the outputs stay.
  void Record(const RenderJob& job, const RenderOutcome& outcome);

 private:
  const RenderOptions& options_;
  const PreparedLayers& layers_;
  CommandStreams& streams_;
  ManifestWriter writer_;
  bool failed_ = false;
};
