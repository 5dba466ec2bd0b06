// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "engine/image_encoder.h"
#include "engine/lossless_fallback.h"
#include "engine/output_encoding.h"
#include "engine/result.h"
#include "engine/stamp_layout.h"
#include "engine/template_layers.h"

class CanvasMemory;
class PreparedLayers;
class ScratchMemory;

/// One image file stamped with a layer list and encoded: what the command line writes for each
/// input and what the window saves.
struct StampRequest {
  QString input;                           ///< the image file to stamp
  ImageFormat format = ImageFormat::kPng;  ///< of the output
  /// The input's place among the inputs of a run, from 0: a caption's counter.
  qint64 number = 0;
  /// Stop before drawing when a layer would show less than half (the bytes stay empty).
  bool stop_if_cut = false;
  /// Stamp an input that carries the stamp record of the encoding's list digest all the same.
  bool restamp = false;
  /// Which photo's anchors seeded random placements take (TemplatePhoto::random_key).
  quint64 random_key = 0;
};

/// The encoded output of a stamp that did not fail.
struct StampedOutput {
  QByteArray bytes;      ///< empty when a cut layer stopped it, or the input was stamped already
  QVector<CutMark> cut;  ///< the layers the image shows less than half of, in layer order
  QStringList notes;     ///< remarks on the written image: metadata left out, in English
  /// The input carries the stamp record of this list already; nothing was drawn (no bytes).
  bool already_stamped = false;
  /// The photo as the caption templates were filled in for it (its facts read only when the
  /// layers hold a template).
  TemplatePhoto photo;
  /// The JPEG output kept the input's coding: only the blocks under the marks were coded again.
  bool lossless = false;
  /// Why the output went the full way (decoded, drawn and encoded whole); kNone when lossless.
  LosslessFallback fallback = LosslessFallback::kNone;
};

/// A failure to read an input file (ReadFileWithReason) in the words the batch and the window have
/// always given: "no such file", "cannot be opened", else as an unreadable image.
Failure InputFailure(Failure failure);

/// A JPEG input written as JPEG at its own quality keeps its coding where it can
/// (StampKeepingJpegCoding, as the encoding's `lossless` says): with LosslessMode::kAlways a photo
/// that cannot fails with the reason ("cannot keep the JPEG coding: ..."). Otherwise it
/// decodes the input (upright), draws the layers (caption templates filled in from the input,
/// counted by the request's number) and encodes the result with the input's colour profile and
/// metadata as the encoding keeps them; JPEG quality and subsampling left open follow the input
/// JPEG. An input whose stamp record names the encoding's list digest is left alone
/// (`already_stamped`) unless the request restamps. The decoded image takes its memory from
/// `memory` when given (one per thread), and the encoder writes into `scratch` when given (one per
/// thread). A failure says why there is no output, in English: the input cannot be read ("no such
/// file", "cannot be opened"), decoded (DecodeImageBytesWithReason) or encoded (EncodeImage).
/// Safe on several threads at once.
Result<StampedOutput> StampImageFile(const StampRequest& request, const PreparedLayers& layers,
                                     const OutputEncoding& encoding, CanvasMemory* memory = nullptr,
                                     ScratchMemory* scratch = nullptr);
