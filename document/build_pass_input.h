// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "document/layer_editing.h"
#include "document/layer_row.h"
#include "engine/pass_input.h"

/// What the edited layer of a pass is: a text or a picture in the preview, none in a batch.
enum class PreviewMode { kText = 0, kPicture = 1, kListOnly = 2 };

/// Turns the layer list and the edited layer into a pass's input, as the preview draws it:
/// "Txt" rows (exactly) are texts with the mapped style and hint (kept from the previous text row
/// when an index is out of range), every other row a picture from cell 9, unturned, at (x, y),
/// drawn once, placed by the row's layout cells where it has them, with the effects its effect
/// cells give (a bad cell is left out). Cell 0 is never read, cell 12 only as a turn's angle.
/// kListOnly (the save and the command line) adds no edited layer; neither does an edited layer
/// that draws the same mark as the last row (what a layout replaces and the design size aside),
/// which that row already draws.
PassInput BuildPassInput(const QString& main_image_path, const QVector<LayerRow>& rows,
                         PreviewMode mode, const TextLayerFields& text = {},
                         const PictureLayerFields& picture = {});
