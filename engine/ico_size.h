// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArrayView>
#include <QSize>

/// The size of the image an ICO or CUR file decodes to: its first directory entry's width and
/// height, a side the entry gives as 0 taken from the entry's own image (a PNG's header, or a
/// bitmap's info header, whose height counts the mask too). Qt's size scan reads such a side as
/// 256, while its decoder takes the image's own. Invalid when the data holds no first entry or
/// no header of its image.
QSize IcoDecodedSize(QByteArrayView data);

/// True for data that starts as an ICO or CUR file does (reserved 0, type 1 or 2, entries).
bool LooksLikeIcoData(QByteArrayView data);
