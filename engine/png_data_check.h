// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArrayView>

#include "engine/image_data_check.h"

/// Metadata chunks (all but the pixel data) may hold this many bytes beyond the image's pixels.
inline constexpr qint64 kPngMetadataAllowance = qint64{16} << 20;

/// Walks the chunks of data that starts with the PNG signature: kTruncated when a chunk runs
/// past the end, IEND is missing, or the pixel data is smaller than deflate can make the
/// declared image; kOversizedChunk when the metadata chunks together exceed the allowance plus
/// four bytes per pixel (the decoder reads each chunk whole into memory).
ImageDataVerdict CheckPngData(QByteArrayView data);
