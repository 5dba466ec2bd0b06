// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// Why a photo cannot keep its JPEG coding (only the blocks under the marks re-encoded) and goes
/// the full way: decoded, drawn and encoded whole.
enum class LosslessFallback {
  kNone,              ///< it may keep its coding
  kQualityGiven,      ///< the output is asked for at a quality of its own
  kNotJpegOutput,     ///< the output format is not JPEG
  kNotJpegInput,      ///< the input is no JPEG, or its header cannot be read
  kColourSpace,       ///< CMYK, YCCK, RGB or another coding than YCbCr or greyscale
  kPrecision,         ///< samples of more than 8 bits, or lossless (SOF3) coding
  kSampling,          ///< sampling factors that do not divide the largest one
  kWarnings,          ///< the coefficients read with warnings (truncated or corrupt data)
  kTooManyScans,      ///< more scans than any encoder writes
  kTooLargeShare,     ///< the marks cover too much of the photo for the way to pay
  kNoMemory,          ///< the coefficients do not fit in memory
  kNotAsked,          ///< the lossless way was turned off (--lossless never)
  kSubsamplingGiven,  ///< the output is asked for with a chroma subsampling of its own
  kTooLarge,          ///< more pixels than a decode takes (the full way refuses it)
  kColourOnGrey,      ///< coloured marks on a greyscale JPEG, which has no place for colour
};

/// The reason as the progress report and the messages name it ("quality given", "colour space",
/// ...); empty for kNone.
QString LosslessFallbackName(LosslessFallback fallback);
