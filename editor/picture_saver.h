// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QString>

/// Writes the picture at full resolution in the format the path's extension names: ".jpg" and
/// ".jpeg" as JPEG at quality 95, ".webp" as WebP, ".tif" and ".tiff" as TIFF, ".bmp" as BMP,
/// anything else as PNG; with the picture's colour profile and the EXIF, XMP and IPTC of the
/// file `metadata_source` (the main image; none when empty). Written to a temporary file and
/// renamed into place, so a failed write leaves any existing file as it was.
/// Returns empty text on success, else a one-line reason.
QString SavePicture(const QImage& picture, const QString& path,
                    const QString& metadata_source = QString());
