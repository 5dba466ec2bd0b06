// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QVector>
#include <optional>

#include "engine/image_resolution.h"

/// One marker segment of a JPEG file: its marker (0xE0 to 0xEF for APP0 to APP15, 0xFE for a
/// comment) and its payload, without the marker and length bytes.
struct JpegMarkerSegment {
  int marker = 0;
  QByteArray payload;

  bool operator==(const JpegMarkerSegment&) const = default;
};

/// What the head of a JPEG file (its segments before the first scan) says beyond its pixels.
struct JpegHeadFacts {
  /// The comments and APPn segments a JPEG output carries as they were, in file order: all but
  /// those the encoder writes itself (JFIF, Adobe), those the metadata step rewrites (EXIF, XMP,
  /// ICC profile), JFIF thumbnails and extended XMP (they may show the unstamped picture) and
  /// the MPF index.
  QVector<JpegMarkerSegment> kept;
  std::optional<ImageResolution> density;  ///< the JFIF density, when the file has a JFIF header
  QStringList left_out;                    ///< what cannot be carried, for a person to read
};

/// Reads the segments of a JPEG file's head; data that ends inside a segment ends the walk,
/// data that is no JPEG gives no facts.
JpegHeadFacts ReadJpegHead(QByteArrayView jpeg);

/// True for Photoshop's resources (APP13 "Photoshop 3.0"), where the metadata step writes the
/// IPTC among the other resources.
bool IsPhotoshopSegment(const JpegMarkerSegment& segment);

/// Inserts the segments, in order, after the APPn segments that follow the start of the JPEG
/// `jpeg` (so after its JFIF header, EXIF and XMP, before its tables). Nothing happens to data
/// that is no JPEG.
void InsertAfterAppSegments(QByteArray& jpeg, const QVector<JpegMarkerSegment>& segments);
