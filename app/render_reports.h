// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

#include "app/command_streams.h"
#include "batch/progress_json.h"
#include "batch/render_options.h"

struct RenderJob;
struct RenderOutcome;
struct RenderPlan;

/// One input's line of --progress json on stdout, when the options ask for it.
void ReportInput(CommandStreams& streams, const RenderOptions& options, const QString& input,
                 const QString& output, InputStatus status, qint64 milliseconds,
                 const QString& message, SkipReason reason = SkipReason::kNone);

/// A finished job's line of --progress json, when the options ask for it: a written output says
/// which way it went ("way", "way_reason").
void ReportOutcome(CommandStreams& streams, const RenderOptions& options, const RenderJob& job,
                   InputStatus status, const RenderOutcome& outcome);

/// Names the inputs that get no job, on stderr and in the progress lines; the inputs done by an
/// earlier run are counted, not named.
void ReportMisses(CommandStreams& streams, const RenderOptions& options, const RenderPlan& plan);
