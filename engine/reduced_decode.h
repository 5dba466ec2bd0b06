// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "engine/result.h"

/// A photo decoded smaller than it is, for a thumbnail.
struct ReducedDecode {
  QImage image;  ///< upright; its size over `full` is the scale it was decoded at
  QSize full;    ///< the size a whole decode gives (DecodeImageBytes): upright
};

/// Decodes the image upright (the EXIF orientation applied as DecodeImageBytes applies it), no
/// larger than it needs to be to cover `at_least` (upright) where the image has that size. A
/// colour JPEG is decoded with the decoder's DCT scaling (1/2 to 1/8), so that it never costs a
/// whole decode; other images, and JPEG data the scaled decoder refuses, are decoded whole and
/// shrunk smoothly. Fails as DecodeImageBytesWithReason does. Safe on any thread.
Result<ReducedDecode> DecodeReducedWithReason(const QByteArray& bytes, const QSize& at_least);
