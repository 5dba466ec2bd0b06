// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QRect>

/// The smallest rectangle within `within` that holds every pixel of a 32-bit image that is not
/// fully clear (not 0); empty when none is.
QRect DrawnArea(const QImage& image, const QRect& within);
