// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QSize>

#include "engine/template_layers.h"

class PreparedLayers;

/// Draws the layers onto `reduced`, a smaller copy of a canvas of `full` size (as MakeCanvas
/// makes it), as they would be drawn onto that whole canvas: placed and drawn at the full size
/// (PreparedLayers::Draw, onto a clear canvas whose untouched pages cost nothing) and what they
/// drew shrunk smoothly onto the reduced copy (source-over, as drawing them there blends). A
/// thumbnail thus shows what the full-size output shows. Safe on several threads at once.
void DrawLayersReduced(const PreparedLayers& layers, QImage& reduced, const QSize& full,
                       const TemplatePhoto& photo = {});
