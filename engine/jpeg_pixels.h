// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArrayView>
#include <QImage>

class CanvasMemory;

/// Decodes the pixels of a colour (YCbCr) JPEG straight into 32-bit RGB (QImage::Format_RGB32,
/// opaque), with the resolution and colour profile its header gives: the image Qt's JPEG reader
/// makes of the same data, with the same library and settings, without the reader's copy of each
/// row through 24-bit RGB. The EXIF orientation is not applied. Returns a null image for anything
/// else (greyscale or CMYK data, a decoder error or warning, too little memory): the caller then
/// decodes with Qt's reader, which reports and handles those cases. The pixels go into memory
/// from `memory` when given. Safe on several threads, each with its own memory.
QImage DecodeJpegPixels(QByteArrayView jpeg, CanvasMemory* memory = nullptr);

/// DecodeJpegPixels at 1/`denominator` of the size (1, 2, 4 or 8; each side rounded up), with the
/// decoder's DCT scaling: a smaller image costs a fraction of a whole decode. Null as
/// DecodeJpegPixels is, and for another denominator.
QImage DecodeJpegPixelsScaled(QByteArrayView jpeg, int denominator);
