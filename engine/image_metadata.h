// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

#include "engine/image_resolution.h"
#include "engine/jpeg_segments.h"
#include "engine/result.h"

/// EXIF, XMP and IPTC of an image file, its resolution and a JPEG's own segments, as read, for
/// outputs to carry. The ICC profile travels with the decoded QImage (its QColorSpace), not here.
/// A value type; copies share the blocks.
struct ImageMetadata {
  struct Blocks;  ///< the metadata library's own form, private to image_metadata.cpp
  std::shared_ptr<const Blocks> blocks;  ///< null when the file holds none of the three
  /// Blocks left out as unreadable, each as "XMP (not XML)", and parts no output can carry.
  QStringList dropped;
  /// A JPEG's comments and APPn segments that a JPEG output carries as they were, in file order
  /// (see JpegHeadFacts::kept), Photoshop's resources last, without their thumbnails, and left
  /// out when they are damaged.
  QVector<JpegMarkerSegment> segments;
  /// As the file states it: a JPEG's JFIF density with a unit, else the EXIF resolution, else
  /// a PNG's pHYs, else a JFIF aspect ratio; none when the file states none.
  std::optional<ImageResolution> resolution;
};

/// The record an output carries that Imarok stamped it: XMP in the namespace
/// http://ns.imarok.org/stamp/1.0/ (prefix imarok) with imarok:Tool and imarok:ListDigest. It
/// holds no time, so equal inputs give equal outputs.
struct StampRecord {
  QString tool;         ///< "imarok 0.1"
  QString list_digest;  ///< SHA-256 of the layer list in hex; empty: no record is written
};

/// Which of the carried metadata an output keeps, and the stamp record it gets.
struct MetadataChoice {
  /// Drop EXIF, XMP, IPTC, a JPEG's comments and segments and the stamp record (the colour
  /// profile and the resolution stay).
  bool strip_metadata = false;
  bool strip_gps = false;  ///< drop the GPS position only
  StampRecord stamp;
};

/// Reads the metadata of an encoded image (a file's bytes, read once for everything done with the
/// file). A block that cannot be read is left out and
/// named in `dropped`, and so is a colour profile that is no valid ICC profile (the decoder
/// leaves it out of the image); a file the metadata library does not know gives empty metadata.
/// Safe on several threads at once.
ImageMetadata ReadImageMetadata(const QByteArray& encoded);

/// Readies the metadata library (its XMP toolkit) once for the whole program, as the first
/// ReadImageMetadata would: a batch does it on a spare thread while its layers are prepared.
void PrepareMetadataLibrary();

/// Sends the metadata library's log to the warnings of the read under way on the calling thread
/// (ImageMetadata::dropped and the like) instead of stderr. Process-wide: ConfigureProcess.
void RouteMetadataLibraryLog();

/// The list digest of the stamp record the metadata holds; empty when it holds none.
QString StampedListDigest(const ImageMetadata& metadata);

/// The EXIF value under `key` (as "Exif.Photo.LensModel") as text, trimmed; empty when absent.
QString ExifText(const ImageMetadata& metadata, const char* key);
/// The list digest of the stamp record the metadata holds; empty when it holds none.
QString StampedListDigest(const ImageMetadata& metadata);

/// The EXIF value under `key` as a number (rationals divided out); nothing when absent, not a
/// number, or a division by zero.
std::optional<double> ExifNumber(const ImageMetadata& metadata, const char* key);

/// The metadata for an output that keeps the input's pixels as stored, not turned upright: its
/// orientation stays as it was (EmbedImageMetadata sets no orientation of 1).
ImageMetadata AsStoredMetadata(const ImageMetadata& metadata);

/// Writes the metadata into the encoded image `encoded` (JPEG, PNG, WebP or TIFF), made true for
/// the upright output of `size`: orientation 1 where the decoder turned the pixels upright, pixel
/// dimensions set to `size`, the EXIF thumbnail (which shows the unstamped picture) left out.
/// `icc`, when not empty, is written as the colour profile; the choice's stamp record, when it
/// has a digest and metadata is not stripped, is written over any the metadata carried. A WebP
/// output gets the resolution in its EXIF where that holds none, stripped or not (it has no other
/// place for it). The XMP that points to a gain map, which no output carries, is left out. A
/// failure (kNotEncoded with the metadata library's reason, or kOutOfMemory) when the bytes cannot
/// be rewritten; `encoded` is then unchanged. Safe on several threads.
Result<void> EmbedImageMetadata(QByteArray& encoded, const ImageMetadata& metadata,
                                const QByteArray& icc, const QSize& size,
                                const MetadataChoice& choice);
