#include "document/layer_editing.h"

#include <algorithm>

#include "document/file_name_of_path.h"
#include "document/layer_table.h"
#include "document/text_to_int.h"

LayerRow TextLayerRow(const TextLayerFields& fields) {
  LayerRow row;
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
  return row;
}

LayerRow PictureLayerRow(const PictureLayerFields& fields) {
  LayerRow row;
  row.cells = {QString(),      kPictureKind, fields.x,
               fields.y,       kNullCell,    kNullCell,
               kNullCell,      kNullCell,    FileNameOfPath(fields.path),
               fields.path,    kNullCell,    fields.zoom,
               fields.rotation};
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
  return fields;
}

PictureLayerFields PictureFieldsOfRow(const LayerRow& row) {
  PictureLayerFields fields;
  fields.x = row.cells[kXColumn];
  fields.y = row.cells[kYColumn];
  fields.path = row.cells[kTextColumn];
  fields.zoom = row.cells[kZoomColumn];
  fields.rotation = row.cells[kRotationColumn];
  return fields;
}

LayerRow NumberedForAppend(LayerRow row, int row_count_before) {
  row.cells[kNumberColumn] = QString::number(row_count_before + 1);
  return row;
}

void AddTextLayer(LayerTable& table, const TextLayerFields& fields) {
  table.AppendRow(NumberedForAppend(TextLayerRow(fields), table.RowCount()));
}

void AddPictureLayer(LayerTable& table, const PictureLayerFields& fields) {
  table.AppendRow(NumberedForAppend(PictureLayerRow(fields), table.RowCount()));
}

bool SameLayer(const LayerRow& a, const LayerRow& b) {
  return std::equal(a.cells.begin() + 1, a.cells.end(), b.cells.begin() + 1);
}

void ClearLayers(LayerTable& table) { table.DeleteAllRows(); }
