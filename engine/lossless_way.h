// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include "engine/lossless_fallback.h"

/// The share of a photo's MCUs beyond which re-encoding only the marked blocks stops paying
/// against a whole decode and encode. Measured (bench_lossless): the redraw costs about 20 ms of
/// processor time per percent of a 24 MP photo's MCUs, and the coefficient read and write saves
/// about 160 ms against the full way there, so the way stops paying near a tenth; the 20-layer
/// set, spread over the photo, lies beyond it.
inline constexpr double kLosslessShareLimit = 0.1;

/// The most scans a progressive JPEG may have for the lossless way; beyond it the photo is refused
/// (encoders write about ten, each scan is a pass over the whole photo).
inline constexpr int kLosslessScanLimit = 100;

/// Whether a JPEG input written as JPEG keeps its coding (`--lossless`).
enum class LosslessMode {
  kAuto,    ///< where it can, else the full way, saying why
  kNever,   ///< always the full way
  kAlways,  ///< a photo that cannot keep its coding fails, with the reason
};

/// What decides whether a JPEG output keeps the input's coding.
struct LosslessWayFacts {
  bool jpeg_output = true;
  bool quality_given = false;  ///< a quality other than the input's own
  /// How reading the input's coefficients went; kNone when they were read.
  LosslessFallback read = LosslessFallback::kNone;
  double share = 0;  ///< the share of MCUs the marks touch, 0..1
};

/// kNone when the photo may go the lossless way, or the first reason it may not: the output
/// asked for, then the input's coding, then the marks' share.
LosslessFallback ChooseLosslessWay(const LosslessWayFacts& facts);
