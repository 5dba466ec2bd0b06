// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

#include "batch/render_manifest.h"
#include "batch/render_options.h"
#include "batch/render_plan.h"

class PreparedLayers;
struct TemplatePhoto;

/// SHA-256, in lowercase hex, of what of the options changes an output's pixels or bytes in the
/// given format: quality (and whether a JPEG keeps its own), subsampling, the lossless way,
/// metadata choices, layout and seed.
QString OutputOptionsDigest(const RenderOptions& options, ImageFormat format);

/// SHA-256, in lowercase hex, of the layers' texts as filled in for the photo, in layer order: a
/// caption whose {counter} or {date} changed gives another digest.
QString FilledTextsDigest(const PreparedLayers& layers, const TemplatePhoto& photo);

/// The manifest line that an output written now by this job would get (the photo's texts as the
/// render filled them in); none when the input or the output is gone.
std::optional<ManifestLine> LineOfWrittenJob(const RenderJob& job, const RenderOptions& options,
                                             const PreparedLayers& layers,
                                             const TemplatePhoto& photo);

/// Removes the temporary files that a run killed while writing left beside this plan's outputs
/// (".NAME.XXXXXXXX", as the atomic writer names them). Only the plan's own outputs: the shares
/// of other runs writing into the folder are left alone. Returns how many were removed.
int RemoveLeftTemporaries(const RenderPlan& plan, const QString& out_folder);

/// Moves each job whose input's manifest line matches the input and output as they stand (sizes,
/// modification time, the list, the options, the texts as filled in for the photo now) to the
/// skipped inputs, reason done. Reads headers and metadata only when the layers hold a caption
/// template; decodes nothing.
void SkipDoneJobs(RenderPlan& plan, const Manifest& manifest, const PreparedLayers& layers,
                  const RenderOptions& options);
