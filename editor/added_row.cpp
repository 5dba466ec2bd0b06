// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/added_row.h"

#include <cmath>

#include "document/build_pass_input.h"
#include "engine/image_codec.h"
#include "engine/layer_placement.h"

// Builds the list row for an edited text or picture layer. Both functions pass the fields through
// BuildPassInput to get the layer, place it on an image of the design size and overwrite the
// position fields with the resulting pixels. Without a layout or a design size the fields go into
// the row as they came.
LayerRow AddedTextRow(TextLayerFields fields, const QSize& design) {
  const PassInput input = BuildPassInput(QString(), {}, PreviewMode::kText, fields);
  const PassLayer& layer = *input.edited;
  if (layer.layout && !design.isEmpty()) {
    const TextStamp placed = PlaceLayer(layer, QImage(), design).layer.text;
    fields.x = QString::number(placed.x);
    fields.y = QString::number(placed.y);
    if (layer.layout->size > 0) fields.size = QString::number(placed.size);
  }
  return TextLayerRow(fields, RowLayout{layer.layout, design});
}

LayerRow AddedPictureRow(PictureLayerFields fields, const QSize& design) {
  const PassInput input = BuildPassInput(QString(), {}, PreviewMode::kPicture, {}, fields);
  const PassLayer& layer = *input.edited;
  if (layer.layout && !design.isEmpty()) {
    const QImage source = PictureSource(layer, DecodeImageFile(layer.picture_path));
    const QRect box = PlaceLayer(layer, source, design).box;
    // With an empty box the position and zoom stay as given.
    if (!box.isEmpty()) {
      fields.x = QString::number(box.x());
      fields.y = QString::number(box.y());
      if (layer.layout->size > 0) {
        // A picture 400 pixels wide drawn 100 wide gets a zoom of 25.
        fields.zoom = QString::number(std::lround(100.0 * box.width() / source.width()));
      }
    }
  }
  return PictureLayerRow(fields, RowLayout{layer.layout, design});
}
