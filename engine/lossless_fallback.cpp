// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/lossless_fallback.h"

// Maps each reason to fixed wording, with an empty string standing for no reason, so a caller can
// test the text for emptiness.
QString LosslessFallbackName(LosslessFallback fallback) {
  // Without a default label, compilers that check enum switches can warn when a new reason has no
  // case here. Keep it so when adding one, or the new reason would silently come out empty.
  switch (fallback) {
    case LosslessFallback::kNone:
      return {};
    case LosslessFallback::kQualityGiven:
      return QStringLiteral("quality given");
    case LosslessFallback::kNotJpegOutput:
      return QStringLiteral("output not JPEG");
    case LosslessFallback::kNotJpegInput:
      return QStringLiteral("input not JPEG");
    case LosslessFallback::kColourSpace:
      return QStringLiteral("colour space");
    case LosslessFallback::kPrecision:
      return QStringLiteral("sample precision");
    case LosslessFallback::kSampling:
      return QStringLiteral("sampling");
    case LosslessFallback::kWarnings:
      return QStringLiteral("read with warnings");
    case LosslessFallback::kTooManyScans:
      return QStringLiteral("too many scans");
    case LosslessFallback::kTooLargeShare:
      return QStringLiteral("marks cover too much");
    case LosslessFallback::kNoMemory:
      return QStringLiteral("out of memory");
    case LosslessFallback::kNotAsked:
      return QStringLiteral("lossless never");
    case LosslessFallback::kSubsamplingGiven:
      return QStringLiteral("subsampling given");
    case LosslessFallback::kTooLarge:
      return QStringLiteral("too large");
    case LosslessFallback::kColourOnGrey:
      return QStringLiteral("colour marks on greyscale");
  }
  // Reached only by a value that matches no case, such as an integer cast to the enum; it reads
  // the same as kNone.
  return {};
}
