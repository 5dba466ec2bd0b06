#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

/// Prepares the metadata library for use on several threads and silences its own warnings; call
/// once before the first CopyJpegExif.
void PrepareExifCopy();

/// Copies the EXIF of the JPEG file at `source_path` into the encoded JPEG `jpeg`, made true for
/// the upright output of `size`: orientation 1, pixel dimensions set to `size`, the thumbnail
/// (which shows the unstamped picture) left out. A source without EXIF leaves `jpeg` as it was.
/// False with a reason in `error` when the metadata cannot be read or written; `jpeg` is then
/// unchanged. Safe on any thread after PrepareExifCopy.
bool CopyJpegExif(const QString& source_path, const QSize& size, QByteArray& jpeg, QString* error);
