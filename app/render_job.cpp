// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/render_job.h"

#include <QFileInfo>
#include <utility>

#include "document/cut_marks_note.h"
#include "engine/image_codec.h"
#include "engine/image_encoder.h"
#include "engine/image_format_support.h"
#include "engine/image_metadata.h"
#include "engine/jpeg_coding.h"
#include "engine/prepared_layers.h"
#include "engine/stamping.h"

namespace {

// Makes one output image in memory, from input file to encoded bytes. RenderImageBytes decodes,
// gathers metadata and photo facts, checks for cut layers, picks the coding, draws and encodes,
// leaving through Failed with a reason when a stage cannot go on. Nothing is written to disk here,
// so the written flag stays false even on success; filled bytes tell a success from a failure.
RenderOutcome Failed(const QString& reason) { return {false, reason, 0, {}}; }

}  // namespace

RenderOutcome RenderImageBytes(const RenderJob& job, const PreparedLayers& layers,
                               const OutputEncoding& encoding, bool strict, CanvasMemory* memory,
                               ScratchMemory* scratch) {
  DecodedImage decoded = DecodeImageFileWithReason(job.input, memory);
  switch (decoded.failure) {
    case DecodeFailure::kNone:
      break;
    case DecodeFailure::kTruncated:
      return Failed(QStringLiteral("truncated: the file ends before its image data does"));
    case DecodeFailure::kTooLarge:
      return Failed(QStringLiteral("too large to decode"));
    case DecodeFailure::kUnreadable:
    case DecodeFailure::kNotAnImage: {
      // Asked from the plainest cause to the most particular, so a missing file is not reported as
      // a damaged image.
      const QFileInfo info(job.input);
      if (!info.exists()) return Failed(QStringLiteral("no such file"));
      if (!info.isReadable()) return Failed(QStringLiteral("cannot be opened"));
      return Failed(UnreadableImageReason(job.input));
    }
  }
  EncodeOptions options;
  options.format = job.format;
  // Taken now because the decoded image is moved into the canvas further down.
  options.may_be_transparent = decoded.image.hasAlphaChannel();
  options.choice = encoding.metadata;
  options.metadata = ReadImageMetadata(job.input);
  options.scratch = scratch;
  // Caption templates are filled in from this photo, numbered by its place among the inputs.
  TemplatePhoto photo;
  if (layers.HasTemplates()) {
    photo = {ReadPhotoFacts(job.input, decoded.image.size(), options.metadata), job.number};
  }
  const QString cut = CutMarksNote(layers.Sources(), layers.CutLayers(decoded.image.size(), photo));
  // Checked before drawing and encoding, so a strict run spends no time on an image it will
  // refuse.
  if (strict && !cut.isEmpty()) return Failed(cut);
  // "As the input" reads the input JPEG's header; other inputs hold every pixel's colour.
  std::optional<JpegCoding> input_coding;
  // The header is needed as soon as one of the two values is left open.
  if (!encoding.quality || !encoding.subsampling) input_coding = ReadJpegCoding(job.input);
  // A given quality of 70 wins; without one, a JPEG input estimated at 85 gives 85 and an input
  // without JPEG coding gives 92.
  options.quality = encoding.quality.value_or(input_coding ? input_coding->quality : 92);
  options.subsampling = encoding.subsampling.value_or(input_coding ? input_coding->subsampling
                                                                   : ChromaSubsampling::k444);

  QImage canvas = MakeCanvas(std::move(decoded.image));  // converted in place, not copied
  layers.Draw(canvas, photo);

  const EncodedImage encoded = EncodeImage(canvas, options);
  // Empty bytes are the sign of a failed encoding.
  if (encoded.bytes.isEmpty()) return Failed(encoded.error);
  QStringList notes = encoded.notes;
  // Put first, ahead of the encoder's remarks and the dropped metadata.
  if (!cut.isEmpty()) notes.prepend(cut);
  for (const QString& dropped : options.metadata.dropped) {
    notes << QStringLiteral("left out %1").arg(dropped);
  }
  return {false, notes.join(QStringLiteral("; ")), 0, encoded.bytes};
}
