// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArrayView>

#include "engine/image_data_check.h"

/// Walks the blocks of data that starts with an ICNS signature ("icns", then the length of the
/// whole file; each block a 4-byte type and a length that counts its 8-byte header): kTruncated
/// when the file's length, a block's, or the blocks its table of contents ("TOC ") lists run past
/// the end of the data, or a block is given as shorter than its header, so that no length is
/// read that the data cannot hold.
ImageDataVerdict CheckIcnsData(QByteArrayView data);
