// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArrayView>

/// What the structure of encoded image data says before any pixel is decoded.
enum class ImageDataVerdict {
  kPlausible,       ///< nothing wrong seen; the decoder decides
  kTruncated,       ///< the data ends before the image does, or is far too small for its size
  kOversizedChunk,  ///< a PNG's metadata needs more memory than its pixels justify
};

/// Walks the chunks of a PNG, the segments of a JPEG, the blocks of a GIF's first image and those
/// of an ICNS file without decoding, so that a damaged file is refused before its pixels (or the
/// lengths it declares) are allocated. Other formats, and structures the walk does not know, are
/// kPlausible. Stateless; safe on any thread.
ImageDataVerdict CheckImageData(QByteArrayView data);
