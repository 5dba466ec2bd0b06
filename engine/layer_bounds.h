// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QRect>

#include "engine/pass_input.h"

/// Where a layer lands on the main image, in its pixels, for finding it under the pointer: a
/// text's layout box (its lines at its font) grown by its outline and background box (MarkBox), a
/// picture's zoomed size at (x, y). A layer with a layout, or a design size, is placed on a main
/// image of `image` size first, as a pass places it (its mark's box). A turned mark's box is the
/// smallest rectangle holding it turned; a tiled layer's that of its mark where its layout puts
/// it. Empty when it draws nothing (no text, an unknown family, a picture file that cannot be
/// read). Reads the picture file's header only. Needs a QGuiApplication (fonts).
QRect LayerBounds(const PassLayer& layer, const QSize& image);

/// LayerBounds before the mark turns: the box a layout places, which a drag moves.
QRect LayerMarkBox(const PassLayer& layer, const QSize& image);
