// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

#include "engine/image_encoder.h"
#include "engine/image_resolution.h"
#include "engine/jpeg_quality.h"
#include "engine/jpeg_segments.h"
#include "engine/result.h"

class ScratchMemory;

/// How WriteJpeg codes an image.
struct JpegWriteSettings {
  int quality = kRenderJpegQuality;  ///< 1..100 on libjpeg's scale (values outside are clamped)
  ChromaSubsampling subsampling = ChromaSubsampling::k420;
  ImageResolution density;              ///< written in the JFIF header
  QVector<JpegMarkerSegment> segments;  ///< written as they are, in order, after the JFIF header
};

/// Codes an opaque image as a baseline YCbCr JPEG (libjpeg-turbo) with a JFIF header. Writes into
/// `scratch` when given and copies the bytes out (a batch keeps one per worker). A failure is
/// kNotEncoded with the library's reason (kOutOfMemory where it ran out). Safe on several threads
/// at once.
Result<QByteArray> WriteJpeg(const QImage& opaque, const JpegWriteSettings& settings,
                             ScratchMemory* scratch);
