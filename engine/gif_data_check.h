// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArrayView>
#include <QSize>

#include "engine/image_data_check.h"

/// True for data that starts with a GIF signature.
bool IsGifData(QByteArrayView data);

/// Walks the blocks of data that starts with a GIF signature up to the end of its first image,
/// the one that decodes: kTruncated when the data ends before that image's last data block, or
/// when its LZW data is too small to code the image's pixels, or to stand for the canvas the
/// decoder makes (GifCanvasSize) at all.
ImageDataVerdict CheckGifData(QByteArrayView data);

/// The size of the image a GIF decodes to: its logical screen, a side the screen gives as 0 taken
/// from the first image's extent. Invalid when the data holds no whole first image.
QSize GifCanvasSize(QByteArrayView data);
