// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>

/// Blurs an 8-bit alpha mask (QImage::Format_Alpha8) in place: three box passes across and
/// three down whose half-widths add up to `radius`, a close match of a Gaussian that spreads no
/// further than `radius` pixels. Integer arithmetic, so a mask blurs to the same bytes on every
/// machine; the cost grows with the mask's area, not with the radius. Pixels beyond the mask
/// count as clear. A radius of 0 or less, or another format, leaves the mask as it is.
void BlurAlpha(QImage& mask, int radius);

/// The mask grown by `width` pixels (QImage::Format_Alpha8 in and out, same size): a pixel within
/// `width` of a pixel at least half covered is covered, with a pixel-wide antialiased edge; the
/// mask's own coverage is kept where it is more. Exact Euclidean distances (separable), so the
/// cost grows with the area, not the width. A width of 0 or less gives the mask as it is.
QImage GrownAlpha(const QImage& mask, double width);
