// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

#include "document/row_layout.h"
#include "engine/stamp_effects.h"

class LayerTable;

/// Where the editor's anchor and unit choices place the edited layer: free and pixels is the
/// plain x, y of old; otherwise x and y are the offset from the anchor and, in percent, the size
/// box holds the em size (text) or the longer edge (picture) in percent of the shorter side.
struct LayoutChoice {
  Anchor anchor = Anchor::kFree;
  bool relative = false;  ///< percent of the image's shorter side, else pixels
  bool IsPlain() const { return anchor == Anchor::kFree && !relative; }
};

/// The text layer being edited, as the editor's controls hold it (texts as typed). The window's
/// start values are its own (editor/start_fields.h).
struct TextLayerFields {
  QString x = QStringLiteral("1");
  QString y = QStringLiteral("1");
  QString size = QStringLiteral("10");
  QString colour = QStringLiteral("0");
  int style_index = 0;  ///< selected item of the font-style combo; -1 for none
  int mode_index = 0;   ///< selected item of the rendering combo; -1 for none
  QString family;
  QString text;
  QString opacity = QStringLiteral("255");
  LayoutChoice layout;
  StampEffects effects;  ///< outline, shadow, box, turn, tiling, template flag
};

/// The picture layer being edited, as the editor's controls hold it.
struct PictureLayerFields {
  QString x = QStringLiteral("0");
  QString y = QStringLiteral("0");
  QString path;
  QString zoom = QStringLiteral("100");
  QString rotation = QStringLiteral("0");  ///< the rotation cell, where no turn is given
  LayoutChoice layout;
  StampEffects effects;  ///< turn and tiling (a text's effects are not drawn for a picture)
};

/// The "Txt" row of the fields; cell 0 (the row number) is left empty. The layout cells come
/// from `placing` (the fields' own layout choice is not read here), the effect cells (and for a
/// turn the rotation cell) from the fields' effects.
LayerRow TextLayerRow(const TextLayerFields& fields, const RowLayout& placing = {});
/// The "Pic" row of the fields; cell 0 (the row number) is left empty; layout cells as above.
LayerRow PictureLayerRow(const PictureLayerFields& fields, const RowLayout& placing = {});
/// The edited-layer fields a row holds, the reverse of the two above (index cells read as
/// integers; "Null" and other non-numbers give 0). A row with a layout gives its anchor and unit
/// choice, its offset as x and y, and its layout size (where it has one) as the size or zoom box;
/// its effect cells give the effects (a bad one is left out).
TextLayerFields TextFieldsOfRow(const LayerRow& row);
PictureLayerFields PictureFieldsOfRow(const LayerRow& row);
/// The row as the table's next appended row: cell 0 the row count after the append.
LayerRow NumberedForAppend(LayerRow row, int row_count_before);

/// Appends a "Txt" row numbered by the row count after the append; nothing is checked. The
/// layout cells come from `placing` (the fields' own layout choice is not read here).
void AddTextLayer(LayerTable& table, const TextLayerFields& fields, const RowLayout& placing = {});
/// Appends a "Pic" row: cell 8 the path's file name, cell 9 the path as typed.
void AddPictureLayer(LayerTable& table, const PictureLayerFields& fields,
                     const RowLayout& placing = {});
/// Empties the table; the next row appended is numbered "1".
void ClearLayers(LayerTable& table);
