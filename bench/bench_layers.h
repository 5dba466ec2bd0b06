// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QSize>
#include <QString>
#include <QVector>

#include "document/layer_row.h"

/// The benchmark's layer list for a main image of the given size: 20 rows, text and picture in
/// turn. Texts in "WenQuanYi Micro Hei", 24 to 72 px, Latin, Chinese and mixed, one of two lines,
/// opacities 255, 200, 128 and 64, several styles and rendering modes; pictures of the logo at
/// zoom 50 to 100. Positions spread over the image.
QVector<LayerRow> BenchLayerRows(const QSize& image_size, const QString& logo_path);
