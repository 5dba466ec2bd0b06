// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <optional>

#include "engine/image_metadata.h"
#include "engine/lossless_fallback.h"
#include "engine/result.h"
#include "engine/stamped_output.h"

class PreparedLayers;

/// What the lossless way made of one photo: its output or its failure, or none when the photo
/// goes the full way, for `fallback`.
struct LosslessAttempt {
  std::optional<Result<StampedOutput>> result;
  LosslessFallback fallback = LosslessFallback::kNone;
};

/// Stamps a JPEG input into a JPEG output that keeps the input's coding: its coefficients read
/// once, only the MCUs under the layers' patches decoded, drawn (the layers placed on the upright
/// picture, drawn into the pixels as stored, the orientation tag kept) and coded again with the
/// input's tables; every other block is written as it was, with the input's sampling, restart
/// interval and progression. The metadata as the full way writes it. Goes the full way (no
/// result) when the request asks for a quality or a subsampling, the output is no JPEG, the input
/// cannot keep its coding or the marks cover more than kLosslessShareLimit of it. A progressive
/// input of more than kLosslessScanLimit scans fails (kTooLarge). Safe on several threads at once.
LosslessAttempt StampKeepingJpegCoding(const StampRequest& request, const QByteArray& input,
                                       const ImageMetadata& metadata, const PreparedLayers& layers,
                                       const OutputEncoding& encoding);
