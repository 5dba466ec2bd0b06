// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QSize>

/// The size a picture is shown at in an area: shrunk uniformly to fit when it does not, never
/// enlarged, at least 1 × 1; empty when either is empty.
QSize FitWithin(const QSize& picture, const QSize& area);

/// The image shrunk smoothly to FitWithin the area; the image itself when it fits.
QImage ShrunkToFit(const QImage& image, const QSize& area);
