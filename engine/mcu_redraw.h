// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <functional>

class JpegCoefficients;

/// Draws on the pixels of one region: `pixels` (Format_RGB32) show the photo from `offset`, in
/// the stored frame.
using RegionDraw = std::function<void(QImage& pixels, QPoint offset)>;

/// The rectangles of whole MCUs that cover `areas` (pixels of the stored frame; what lies outside
/// the image is left out), overlapping ones merged into their bounding rectangle.
QVector<QRect> McuRegions(const JpegCoefficients& coefficients, const QVector<QRect>& areas);

/// The share of the photo's MCUs that the regions cover, 0..1.
double McuShare(const JpegCoefficients& coefficients, const QVector<QRect>& regions);

/// Decodes each region of McuRegions to pixels (the neighbouring blocks as context for the
/// chroma), lets `draw` draw on them and codes them back into the region's blocks with the
/// photo's own quantisation. Every block outside the regions keeps its coefficients.
void RedrawMcuRegions(JpegCoefficients& coefficients, const QVector<QRect>& regions,
                      const RegionDraw& draw);
