#pragma once

#include <QImage>
#include <QString>

/// Writes the picture at full resolution in the format the path's extension names: ".jpg" and
/// ".jpeg" as JPEG at quality 95, ".bmp" as BMP, anything else as PNG. Written to a temporary
/// file and renamed into place, so a failed write leaves any existing file as it was.
/// Returns empty text on success, else a one-line reason.
QString SavePicture(const QImage& picture, const QString& path);
