// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <optional>

#include "engine/image_encoder.h"
#include "engine/jpeg_quality.h"
#include "engine/lossless_way.h"

/// How stamped outputs are encoded, beyond their format.
struct OutputEncoding {
  std::optional<int> quality =
      kRenderJpegQuality;  ///< JPEG and WebP quality 0..100; none: as the input JPEG
  std::optional<ChromaSubsampling> subsampling;  ///< JPEG; none: as the input
  /// A JPEG input written as JPEG takes its own quality whatever `quality` says: no quality was
  /// asked for, so it may keep its coding (`quality` holds the default for other inputs).
  bool keep_jpeg_quality = false;
  /// Whether a JPEG input written as JPEG at its own quality keeps its coding: only the blocks
  /// under the marks coded again.
  LosslessMode lossless = LosslessMode::kAuto;
  MetadataChoice metadata;
};
