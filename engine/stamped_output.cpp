// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/stamped_output.h"

#include <optional>
#include <utility>

#include "engine/image_codec.h"
#include "engine/image_format_support.h"
#include "engine/image_metadata.h"
#include "engine/jpeg_coding.h"
#include "engine/jpeg_quality.h"
#include "engine/lossless_stamp.h"
#include "engine/prepared_layers.h"
#include "engine/stamping.h"

Failure InputFailure(Failure failure) {
  switch (failure.kind) {
    case FailureKind::kNoSuchFile:
      failure.detail = QStringLiteral("no such file");
      break;
    case FailureKind::kPermission:
      failure.detail = QStringLiteral("cannot be opened");
      break;
    default:
      failure.detail = UnreadableImage({}).detail;
      break;
  }
  return failure;
}

Result<StampedOutput> StampImageFile(const StampRequest& request, const PreparedLayers& layers,
                                     const OutputEncoding& encoding, CanvasMemory* memory,
                                     ScratchMemory* scratch) {
  // The file is read once: its metadata, pixels and JPEG coding all come from these bytes.
  Result<QByteArray> read = ReadFileWithReason(request.input);
  if (!read) return InputFailure(read.Why());
  QByteArray input_bytes = std::move(*read);
  ImageMetadata metadata = ReadImageMetadata(input_bytes);
  const QString& digest = encoding.metadata.stamp.list_digest;
  if (!request.restamp && !digest.isEmpty() && StampedListDigest(metadata) == digest) {
    StampedOutput output;
    output.already_stamped = true;
    return output;
  }
  LosslessAttempt lossless =
      StampKeepingJpegCoding(request, input_bytes, metadata, layers, encoding);
  if (lossless.result) return std::move(*lossless.result);
  if (encoding.lossless == LosslessMode::kAlways) {
    return Failure{FailureKind::kNotEncoded, 0,
                   QStringLiteral("cannot keep the JPEG coding: %1")
                       .arg(LosslessFallbackName(lossless.fallback))};
  }
  Result<QImage> decoded = DecodeImageBytesWithReason(input_bytes, memory);
  if (!decoded) return decoded.Why();
  EncodeOptions options;
  options.format = request.format;
  options.may_be_transparent = decoded->hasAlphaChannel();
  options.choice = encoding.metadata;
  options.metadata = std::move(metadata);
  options.scratch = scratch;
  // Caption templates are filled in from this photo, numbered by its place among the inputs.
  TemplatePhoto photo;
  photo.index = request.number;
  photo.random_key = request.random_key;
  if (layers.HasTemplates()) {
    photo.facts = ReadPhotoFacts(request.input, decoded->size(), options.metadata);
  }
  StampedOutput output;
  output.photo = photo;
  output.fallback = lossless.fallback;
  output.cut = layers.CutLayers(decoded->size(), photo);
  if (request.stop_if_cut && !output.cut.isEmpty()) return output;
  // "As the input" reads the input JPEG's header; other inputs hold every pixel's colour.
  // With no quality asked for, a JPEG written as JPEG keeps the input's.
  const bool input_quality =
      !encoding.quality || (encoding.keep_jpeg_quality && request.format == ImageFormat::kJpeg);
  std::optional<JpegCoding> input_coding;
  if (input_quality || !encoding.subsampling) input_coding = ReadJpegCoding(input_bytes);
  input_bytes = QByteArray();  // everything is read from it: its memory goes before the canvas's
  options.quality = input_quality && input_coding ? input_coding->quality
                                                  : encoding.quality.value_or(kRenderJpegQuality);
  options.subsampling = encoding.subsampling.value_or(input_coding ? input_coding->subsampling
                                                                   : ChromaSubsampling::k444);

  QImage canvas = MakeCanvas(std::move(*decoded));  // converted in place, not copied
  layers.Draw(canvas, photo);

  Result<EncodedImage> encoded = EncodeImage(canvas, options);
  if (!encoded) return encoded.Why();
  output.bytes = std::move(encoded->bytes);
  output.notes = encoded->notes;
  for (const QString& dropped : options.metadata.dropped) {
    output.notes << QStringLiteral("left out %1").arg(dropped);
  }
  return output;
}
