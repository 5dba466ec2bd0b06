// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QSize>

#include "document/layer_editing.h"

/// The row that adding (or writing back) the edited text layer puts in the list. The main
/// image's size (`design`, empty when none is loaded) is recorded; with an anchor or percent
/// chosen, the layout cells hold the choice, and the position cells (and with a relative size,
/// the size cell) the layer's pixel values on the main image, which readers that know no layout
/// and the command script use.
LayerRow AddedTextRow(TextLayerFields fields, const QSize& design);

/// As AddedTextRow for the edited picture; with a relative size its zoom cell gets the
/// percentage of the picture's own size it is drawn at on the main image.
LayerRow AddedPictureRow(PictureLayerFields fields, const QSize& design);
