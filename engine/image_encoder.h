// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include "engine/image_metadata.h"
#include "engine/jpeg_quality.h"
#include "engine/large_memory.h"
#include "engine/result.h"

/// The encoded forms an image is written in.
enum class ImageFormat { kPng, kJpeg, kWebp, kTiff, kBmp };

/// How JPEG keeps colour detail: 4:4:4 keeps every pixel's colour (thin coloured text stays
/// sharp), 4:2:2 one colour per 2 × 1 pixels, 4:2:0 one per 2 × 2 (smaller files), 4:4:0 one per
/// 1 × 2 and 4:1:1 one per 4 × 1 (as some cameras and scanners write).
enum class ChromaSubsampling { k444, k422, k420, k440, k411 };

/// How EncodeImage writes an image.
struct EncodeOptions {
  ImageFormat format = ImageFormat::kPng;
  int quality = kRenderJpegQuality;                         ///< JPEG and WebP, 0..100
  ChromaSubsampling subsampling = ChromaSubsampling::k420;  ///< JPEG
  /// False when the image is known to be opaque: formats without alpha (JPEG, BMP) then skip
  /// laying it on white.
  bool may_be_transparent = true;
  /// EXIF, XMP, IPTC, resolution and a JPEG's own segments to carry (the profile comes with
  /// the image)
  ImageMetadata metadata;
  MetadataChoice choice;
  /// Where the JPEG encoder writes before the bytes are copied out; a batch keeps one per worker.
  /// Null: a buffer of its own each time.
  ScratchMemory* scratch = nullptr;
};

/// The encoded bytes; notes name what was left out of the written image.
struct EncodedImage {
  QByteArray bytes;
  QStringList notes;
};

/// Encodes the image in the format, with its colour profile (its QColorSpace) and the metadata
/// of the options: its resolution in every format that holds one (JPEG's JFIF density, PNG's
/// pHYs, TIFF's resolution tags, WebP's EXIF), and for JPEG the input's comments and segments.
/// Stripping keeps the profile and the resolution only. An image with transparent parts is laid
/// on white for JPEG and BMP. Metadata that cannot be written leaves the image written without
/// it, with a note. A failure when the image cannot be encoded at all: kNotAnImage for a null
/// image, kCodecMissing where no writer for the format is installed, else
/// the encoder's kind. Safe on any thread.
Result<EncodedImage> EncodeImage(const QImage& image, const EncodeOptions& options);

/// The format a file name's suffix names (png, jpg, jpeg, webp, tif, tiff, bmp); false for others.
bool FormatOfSuffix(const QString& suffix, ImageFormat* format);

/// The usual suffix of a format, without the dot ("jpg" for JPEG).
QString SuffixOfFormat(ImageFormat format);
