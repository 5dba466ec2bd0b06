#include "document/layer_editing.h"

#include "document/file_name_of_path.h"
#include "document/layer_table.h"

namespace {

void AppendFilledRow(LayerTable& table, LayerRow row) {
  const int index = table.AppendRow();
  row.cells[kNumberColumn] = QString::number(table.RowCount());
  for (int column = 0; column < kLayerColumnCount; ++column) {
    table.SetCellText(index, column, row.cells[static_cast<std::size_t>(column)]);
  }
}

}  // namespace

void AddTextLayer(LayerTable& table, const TextLayerFields& fields) {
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
  AppendFilledRow(table, row);
}

void AddPictureLayer(LayerTable& table, const PictureLayerFields& fields) {
  LayerRow row;
  row.cells = {QString(),      kPictureKind, fields.x,
               fields.y,       kNullCell,    kNullCell,
               kNullCell,      kNullCell,    FileNameOfPath(fields.path),
               fields.path,    kNullCell,    fields.zoom,
               fields.rotation};
  AppendFilledRow(table, row);
}

void ClearLayers(LayerTable& table) { table.DeleteAllRows(); }
