// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/stamped_thumbnail.h"

#include "engine/image_codec.h"
#include "engine/image_metadata.h"
#include "engine/photo_facts.h"
#include "engine/prepared_layers.h"
#include "engine/reduced_decode.h"
#include "engine/reduced_drawing.h"
#include "engine/stamping.h"

// Makes a small stamped preview from one read of the file's bytes, which supply the reduced pixels
// and, for templates, the metadata. Template facts and the cut test use the full size; only the
// drawing works on the reduced canvas.
Result<StampedThumbnail> StampThumbnail(const StampRequest& request, const PreparedLayers& layers,
                                        const QSize& at_least) {
  Result<QByteArray> read = ReadFileWithReason(request.input);
  if (!read) return InputFailure(read.Why());
  Result<ReducedDecode> decoded = DecodeReducedWithReason(*read, at_least);
  if (!decoded) return decoded.Why();
  TemplatePhoto photo;
  photo.index = request.number;
  photo.random_key = request.random_key;
  // Metadata is parsed only when a template needs it; otherwise photo.facts keeps its defaults.
  if (layers.HasTemplates()) {
    photo.facts = ReadPhotoFacts(request.input, decoded->full, ReadImageMetadata(*read));
  }
  StampedThumbnail thumbnail;
  thumbnail.full = decoded->full;
  thumbnail.cut = layers.CutLayers(decoded->full, photo);
  thumbnail.image = MakeCanvas(std::move(decoded->image));
  DrawLayersReduced(layers, thumbnail.image, thumbnail.full, photo);
  return thumbnail;
}
