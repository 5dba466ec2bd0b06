// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArrayView>

#include "engine/image_data_check.h"

/// Walks the segments of data that starts with a JPEG SOI marker: kTruncated when a segment
/// runs past the end, when no EOI marker follows the scans (the decoder would fill the missing
/// part with grey), or when a Huffman-coded file holds less than one bit per 8 × 8 block of its
/// declared frame (every block codes at least its DC difference).
ImageDataVerdict CheckJpegData(QByteArrayView data);
