// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include "app/command_streams.h"
#include "batch/render_options.h"
#include "batch/render_plan.h"

class PreparedLayers;

/// Prints what a run of the plan would do with each input, sorted by input: its output and
/// share, whether it would be written, skipped (and why) or fail (and why), and the layers that
/// its size (read from its header) would cut or leave off. One line on stdout per input, or one
/// JSON object with --progress json (ProgressJsonObject without "milliseconds", with "share"
/// "K/N" and "dry_run": true). Decodes no photo and writes nothing. The exit status the run's
/// planning gives: 1 when an input would fail or an existing output be kept, else 0.
int RunDryRun(const RenderPlan& plan, const PreparedLayers& layers, const RenderOptions& options,
              CommandStreams& streams);
