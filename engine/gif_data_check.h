#pragma once

#include <QByteArrayView>

#include "engine/image_data_check.h"

/// Walks the blocks of data that starts with a GIF signature up to the end of its first image,
/// the one that decodes: kTruncated when the data ends before that image's last data block, or
/// when its LZW data is too small to code the image's pixels at all.
ImageDataVerdict CheckGifData(QByteArrayView data);
