// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "engine/result.h"

class CanvasMemory;

/// Conversions between encoded image bytes and decoded images. Stateless; safe on any thread.

/// Largest image that decodes, in pixels; larger ones fail as undecodable images do.
inline constexpr qint64 kMaxDecodePixels = qint64{1} << 27;

/// Qt refuses to decode images above 256 MB unless told otherwise; kMaxDecodePixels is the real
/// guard, so the limit only has to leave room for the largest image accepted plus decoder buffers.
inline constexpr int kImageAllocationLimitMb = 1536;

/// Raises Qt's image allocation limit, which is process-wide, to kImageAllocationLimitMb; part of
/// ConfigureProcess (engine/process_setup.h). Without it, images above 256 MB fail to decode.
void SetImageAllocationLimit();

/// Decodes PNG, JPEG or any format Qt reads, with the EXIF orientation applied (upright).
/// Damaged PNG, JPEG and GIF data is refused before any pixel is allocated (see
/// CheckImageData). Returns a null image for empty, undecodable, truncated or oversized input.
QImage DecodeImageBytes(const QByteArray& bytes);

/// Decodes the file at path as DecodeImageBytes does; a null image when it cannot be read.
QImage DecodeImageFile(const QString& path);

/// DecodeImageBytes and DecodeImageFile with the reason of a failure: kNotAnImage or
/// kCodecMissing (the text of UnreadableImage), kTruncated (the data ends before the image does,
/// or is far too small for its size), kTooLarge (more than kMaxDecodePixels, or metadata far
/// beyond what its pixels need), or for a file the failure of ReadFileWithReason.
/// With `memory`, a colour JPEG is decoded into memory from it (see CanvasMemory).
Result<QImage> DecodeImageBytesWithReason(const QByteArray& bytes, CanvasMemory* memory = nullptr);
Result<QImage> DecodeImageFileWithReason(const QString& path);

/// Encodes as PNG; empty bytes for a null image or a failed write.
QByteArray BitmapToPng(const QImage& image);

/// The image laid on white as opaque 32-bit RGB, for formats without alpha (JPEG, BMP), so that
/// transparent parts do not turn black; an image without an alpha channel comes back as it is.
QImage FlattenOnWhite(const QImage& image);

/// Width and height of a decoded image; 0 for a null image.
int ImageWidth(const QImage& image);
int ImageHeight(const QImage& image);

/// Size of the image an encoded image holds. Reads the header and the structure, not the pixels;
/// 0 on any failure and wherever decoding refuses the image before its pixels (too large,
/// truncated). Bytes are only ever read as an image: text naming a file gives 0, not the file's
/// size (a caller with a path reads the file itself).
int ProbeImageWidth(const QByteArray& source);
int ProbeImageHeight(const QByteArray& source);

/// The whole content of a file; empty when the path is empty or the file cannot be read.
QByteArray ReadFileBytes(const QString& path);

/// The whole content of a file, or the system's failure to open or read it: its errno and kind
/// (kNoSuchFile for an empty path), in Qt's words for it (QFile::errorString, as the command line
/// and the window have always shown them).
Result<QByteArray> ReadFileWithReason(const QString& path);
