#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

/// Conversions between encoded image bytes and decoded images. Stateless; safe on any thread.

/// Largest image that decodes, in pixels; larger ones fail as undecodable images do.
inline constexpr qint64 kMaxDecodePixels = qint64{1} << 27;

/// Decodes PNG, JPEG or any format Qt reads, with the EXIF orientation applied (upright).
/// Returns a null image for empty, undecodable or oversized input.
QImage BytesToBitmap(const QByteArray& bytes);

/// Decodes the file at path as BytesToBitmap does; a null image when it cannot be read.
QImage DecodeImageFile(const QString& path);

/// Encodes as PNG; empty bytes for a null image or a failed write.
QByteArray BitmapToPng(const QImage& image);

/// The image laid on white as opaque 32-bit RGB, for formats without alpha (JPEG, BMP), so that
/// transparent parts do not turn black; an image without an alpha channel comes back as it is.
QImage FlattenOnWhite(const QImage& image);

/// Width and height of a decoded image; 0 for a null image.
int ImageWidth(const QImage& image);
int ImageHeight(const QImage& image);

/// Size of the image the source holds, or names when its text (up to the first zero byte) is
/// the path of an existing file. Reads the header only; 0 on any failure.
int ProbeImageWidth(const QByteArray& source);
int ProbeImageHeight(const QByteArray& source);

/// The whole content of a file; empty when the path is empty or the file cannot be read.
QByteArray ReadFileBytes(const QString& path);
