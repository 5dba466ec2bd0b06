// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/lossless_way.h"

// The first failing check wins, and untouched default facts pass, so callers can ask again as
// facts arrive; a share exactly at the limit passes.
LosslessFallback ChooseLosslessWay(const LosslessWayFacts& facts) {
  if (!facts.jpeg_output) return LosslessFallback::kNotJpegOutput;
  if (facts.quality_given) return LosslessFallback::kQualityGiven;
  if (facts.read != LosslessFallback::kNone) return facts.read;
  if (facts.share > kLosslessShareLimit) return LosslessFallback::kTooLargeShare;
  return LosslessFallback::kNone;
}
