// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "batch/render_plan.h"
#include "engine/failure.h"
#include "engine/lossless_fallback.h"
#include "engine/template_layers.h"

class CanvasMemory;
class ScratchMemory;
class PreparedLayers;

/// What became of one job. RenderImageBytes gives the encoded output in `bytes` (empty when
/// rendering failed, the note says why); the batch writes them, drops them and says whether the
/// file was written and when.
struct RenderOutcome {
  bool written = false;
  QString note;           ///< the failure's reason, or a remark on the output
  qint64 milliseconds{};  ///< from taking the job to its file being in place (or failing)
  QByteArray bytes;       ///< the encoded output until it is written
  /// The input carries the record of being stamped with this list; nothing was rendered.
  bool already_stamped = false;
  /// Why the job failed to read, stamp, encode or write (the note carries its words); nothing
  /// for a written, kept or skipped output and for a layer that stopped a strict run.
  std::optional<Failure> failure = std::nullopt;
  /// The photo as its caption templates were filled in (the manifest records their texts).
  TemplatePhoto photo{};
  /// The output could not be written (the folder or the disk refused it); `failure` says why.
  bool write_failed = false;
  /// For rendered bytes: whether the JPEG output kept the input's coding, or why not.
  bool lossless = false;
  LosslessFallback fallback = LosslessFallback::kNone;
};

/// The key of a photo's random anchors (TemplatePhoto::random_key): of its path as the run names
/// it.
quint64 RandomKeyOfPath(const QString& path);

/// Skips an input that carries the stamp record of the encoding's list (unless the job
/// restamps), else decodes the input (upright), draws the layers (caption templates filled in from
/// the input, counted by the job's number) and encodes the result with the input's colour profile
/// and metadata (as the encoding keeps them); metadata blocks of the input that cannot be read are
/// named in the note. A layer that the image shows less than half of is named in the note too, and
/// with `strict` fails the image. The decoded image takes its memory from `memory` when given (one
/// per thread), and the encoder writes into `scratch` when given (one per thread). Safe on several
/// threads at once.
RenderOutcome RenderImageBytes(const RenderJob& job, const PreparedLayers& layers,
                               const OutputEncoding& encoding, bool strict = false,
                               CanvasMemory* memory = nullptr, ScratchMemory* scratch = nullptr);
