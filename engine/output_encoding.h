// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <optional>

#include "engine/image_encoder.h"
#include "engine/jpeg_quality.h"

/// How stamped outputs are encoded, beyond their format.
struct OutputEncoding {
  std::optional<int> quality =
      kRenderJpegQuality;  ///< JPEG and WebP quality 0..100; none: as the input JPEG
  std::optional<ChromaSubsampling> subsampling;  ///< JPEG; none: as the input
  MetadataChoice metadata;
};
