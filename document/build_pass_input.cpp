// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/build_pass_input.h"

#include <algorithm>
#include <cmath>

#include "document/row_effects.h"
#include "document/row_layout.h"
#include "document/style_mapping.h"
#include "document/text_to_int.h"

namespace {

PassLayer TextLayer(const QString& family, const QString& size, const QString& colour,
                    const StyleMapping& mapping, const QString& opacity, const QString& text,
                    const QString& x, const QString& y) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kText;
  layer.text = TextStamp{family,
                         TextToInt(size),
                         TextToInt(colour),
                         mapping.FontStyle(),
                         TextToInt(opacity),
                         mapping.RenderingHint(),
                         text,
                         TextToInt(x),
                         TextToInt(y)};
  return layer;
}

PassLayer PictureLayer(const QString& path, const QString& x, const QString& y,
                       const QString& zoom) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kPicture;
  layer.picture_path = path;
  layer.picture = PictureStamp{0, TextToInt(x), TextToInt(y), TextToInt(zoom), 1, 0};
  return layer;
}

// A box of the editor read as a layout number: decimals where typed or written by a click.
double LayoutNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(value) ? value : TextToInt(text);
}

// The edited layer's layout from the editor's choice; `size` is the size box read in percent.
std::optional<StampLayout> EditedLayout(const LayoutChoice& choice, const QString& x,
                                        const QString& y, const QString& size) {
  if (choice.IsPlain()) return std::nullopt;
  StampLayout layout;
  layout.anchor = choice.anchor;
  layout.unit =
      choice.relative ? StampLayout::Unit::kShorterSidePercent : StampLayout::Unit::kPixels;
  layout.x = LayoutNumber(x);
  layout.y = LayoutNumber(y);
  if (choice.relative) layout.size = std::max(LayoutNumber(size), 0.0);
  return layout;
}

// The layer with what its layout replaces and its design size cleared: a laid-out row holds its
// pixel values on its design image where the edited layer holds its offset, and the row just
// added records the main image it was placed on.
PassLayer MarkOnly(PassLayer layer) {
  layer.design = QSize();
  if (!layer.layout) return layer;
  layer.text.x = layer.text.y = 0;
  layer.picture.x = layer.picture.y = 0;
  if (layer.layout->size > 0) {
    layer.text.size = 0;
    layer.picture.zoom = 0;
  }
  return layer;
}

// Whether a listed layer and the edited one draw the same mark.
bool SameMark(const PassLayer& listed, const PassLayer& edited) {
  return MarkOnly(listed) == MarkOnly(edited);
}

}  // namespace

PassInput BuildPassInput(const QString& main_image_path, const QVector<LayerRow>& rows,
                         PreviewMode mode, const TextLayerFields& text,
                         const PictureLayerFields& picture) {
  PassInput input;
  input.main_image_path = main_image_path;
  input.layers.reserve(rows.size());
  StyleMapping mapping;
  for (const LayerRow& row : rows) {
    const auto& c = row.cells;
    if (row.IsText()) {
      mapping.Map(TextToInt(c[kStyleColumn]), TextToInt(c[kModeColumn]));
      input.layers.append(TextLayer(c[kFamilyColumn], c[kSizeColumn], c[kColourColumn], mapping,
                                    c[kOpacityColumn], c[kTextColumn], c[kXColumn], c[kYColumn]));
    } else {
      input.layers.append(PictureLayer(c[kTextColumn], c[kXColumn], c[kYColumn], c[kZoomColumn]));
    }
    const RowLayout placing = ReadRowLayout(row);
    input.layers.last().layout = placing.layout;
    input.layers.last().design = placing.design;
    input.layers.last().effects = ReadRowEffects(row);
  }
  std::optional<PassLayer> edited;
  if (mode == PreviewMode::kText) {
    mapping.Map(text.style_index, text.mode_index);
    edited = TextLayer(text.family, text.size, text.colour, mapping, text.opacity, text.text,
                       text.x, text.y);
    edited->layout = EditedLayout(text.layout, text.x, text.y, text.size);
    // A relative size box holds a percentage, not the text's pixel size: the effect lengths are
    // pixels at the size the layout gives on this image, as they are for the row it adds.
    if (edited->layout && edited->layout->size > 0) edited->text.size = 0;
    edited->effects = text.effects;
  } else if (mode == PreviewMode::kPicture) {
    edited = PictureLayer(picture.path, picture.x, picture.y, picture.zoom);
    edited->layout = EditedLayout(picture.layout, picture.x, picture.y, picture.zoom);
    edited->effects = picture.effects;
  }
  // The edited layer that was just added to the list (and not changed since) is that row: drawn
  // once, not twice.
  if (edited && !input.layers.isEmpty() && SameMark(input.layers.last(), *edited)) return input;
  input.edited = edited;
  return input;
}
