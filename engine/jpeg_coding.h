// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <optional>

#include "engine/image_encoder.h"
#include "engine/jpeg_quality.h"

/// How a JPEG file was encoded, as far as its header tells.
struct JpegCoding {
  /// Estimated from the quantisation tables, 1..100 on libjpeg's scale.
  int quality = kRenderJpegQuality;
  /// 4:4:4, 4:2:2, 4:2:0, 4:4:0 or 4:1:1 as the sampling factors say; other layouts count as
  /// 4:2:0, greyscale as 4:4:4
  ChromaSubsampling subsampling = ChromaSubsampling::k420;
};

/// Reads the header of an encoded JPEG (up to the first scan); none when the bytes are no JPEG or
/// its header cannot be read. Safe on several threads at once.
std::optional<JpegCoding> ReadJpegCoding(const QByteArray& encoded);
