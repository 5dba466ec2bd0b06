// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/layer_editing.h"

#include <algorithm>

#include "document/file_name_of_path.h"
#include "document/layer_table.h"
#include "document/row_effects.h"
#include "document/text_to_int.h"

namespace {

// Twelve significant digits hide binary rounding and drop trailing zeros: 0.1 + 0.2 reads "0.3"
// and 5.0 reads "5".
QString Number(double value) { return QString::number(value, 'g', 12); }

// A laid-out row's anchor and unit, its offset as x and y, and its percent size in `size`.
void TakeLayout(const LayerRow& row, LayoutChoice& choice, QString& x, QString& y, QString& size) {
  const std::optional<StampLayout> layout = ReadRowLayout(row).layout;
  // Without a layout the caller's values stay as they are, so the plain cells must be read into
  // them before this call.
  if (!layout) return;
  choice = LayoutChoice{layout->anchor, layout->unit == StampLayout::Unit::kShorterSidePercent};
  x = Number(layout->x);
  y = Number(layout->y);
  // With a pixel layout the size box keeps the row's own size or zoom cell.
  if (choice.relative) size = Number(layout->size);
}

}  // namespace

LayerRow TextLayerRow(const TextLayerFields& fields, const RowLayout& placing) {
  LayerRow row;
  // The values stand in LayerColumn order and are matched by position alone, so a new or moved
  // column must change here and in PictureLayerRow.
  row.cells = {QString(),
               kTextKind,
               fields.x,
               fields.y,
               fields.size,
               fields.colour,
               QString::number(fields.style_index),
               QString::number(fields.mode_index),
               fields.family,
               fields.text,
               fields.opacity,
               kNullCell,
               kNullCell};
  WriteRowLayout(row, placing.layout, placing.design);
  // The effects come after the cells because a turn is written to the rotation cell, which filling
  // the cells later would overwrite.
  WriteRowEffects(row, fields.effects);
  return row;
}

LayerRow PictureLayerRow(const PictureLayerFields& fields, const RowLayout& placing) {
  LayerRow row;
  // The family column holds the file name and the text column the full path; reading the row back
  // uses only the path.
  row.cells = {QString(),      kPictureKind, fields.x,
               fields.y,       kNullCell,    kNullCell,
               kNullCell,      kNullCell,    FileNameOfPath(fields.path),
               fields.path,    kNullCell,    fields.zoom,
               fields.rotation};
  WriteRowLayout(row, placing.layout, placing.design);
  WriteRowEffects(row, fields.effects);
  return row;
}

TextLayerFields TextFieldsOfRow(const LayerRow& row) {
  TextLayerFields fields;
  fields.x = row.cells[kXColumn];
  fields.y = row.cells[kYColumn];
  fields.size = row.cells[kSizeColumn];
  fields.colour = row.cells[kColourColumn];
  fields.style_index = TextToInt(row.cells[kStyleColumn]);
  fields.mode_index = TextToInt(row.cells[kModeColumn]);
  fields.family = row.cells[kFamilyColumn];
  fields.text = row.cells[kTextColumn];
  fields.opacity = row.cells[kOpacityColumn];
  // Comes after the plain cells so that a layout's offset, and a percent size, replace the pixel
  // values just read.
  TakeLayout(row, fields.layout, fields.x, fields.y, fields.size);
  fields.effects = ReadRowEffects(row);
  return fields;
}

PictureLayerFields PictureFieldsOfRow(const LayerRow& row) {
  PictureLayerFields fields;
  fields.x = row.cells[kXColumn];
  fields.y = row.cells[kYColumn];
  fields.path = row.cells[kTextColumn];
  fields.zoom = row.cells[kZoomColumn];
  fields.rotation = row.cells[kRotationColumn];
  // The zoom box stands in for the size here: with a percent layout it receives the longer edge's
  // percentage instead of the zoom cell.
  TakeLayout(row, fields.layout, fields.x, fields.y, fields.zoom);
  fields.effects = ReadRowEffects(row);
  return fields;
}

// Works on its own copy of the row. With 2 rows in the table the new one is numbered "3", whatever
// numbers the rows before it carry.
LayerRow NumberedForAppend(LayerRow row, int row_count_before) {
  row.cells[kNumberColumn] = QString::number(row_count_before + 1);
  return row;
}

void AddTextLayer(LayerTable& table, const TextLayerFields& fields, const RowLayout& placing) {
  // The row count is taken while the arguments are built, so before the append, as
  // NumberedForAppend expects.
  table.AppendRow(NumberedForAppend(TextLayerRow(fields, placing), table.RowCount()));
}

void AddPictureLayer(LayerTable& table, const PictureLayerFields& fields,
                     const RowLayout& placing) {
  table.AppendRow(NumberedForAppend(PictureLayerRow(fields, placing), table.RowCount()));
}

void ClearLayers(LayerTable& table) { table.DeleteAllRows(); }
