#pragma once

#include <QString>

#include "document/layer_row.h"

class LayerTable;

/// The text layer being edited, as the editor's controls hold it (texts as typed).
struct TextLayerFields {
  QString x = QStringLiteral("1");
  QString y = QStringLiteral("1");
  QString size = QStringLiteral("10");
  QString colour = QStringLiteral("0");
  int style_index = 0;  ///< selected item of the font-style combo; -1 for none
  int mode_index = 0;   ///< selected item of the rendering combo; -1 for none
  QString family = QStringLiteral("微软雅黑");
  QString text = QStringLiteral("示例文字");
  QString opacity = QStringLiteral("255");
};

/// The picture layer being edited, as the editor's controls hold it.
struct PictureLayerFields {
  QString x = QStringLiteral("0");
  QString y = QStringLiteral("0");
  QString path;
  QString zoom = QStringLiteral("100");
  QString rotation = QStringLiteral("0");
};

/// The "Txt" row of the fields; cell 0 (the row number) is left empty.
LayerRow TextLayerRow(const TextLayerFields& fields);
/// The "Pic" row of the fields; cell 0 (the row number) is left empty.
LayerRow PictureLayerRow(const PictureLayerFields& fields);
/// The edited-layer fields a row holds, the reverse of the two above (index cells read as
/// integers; "Null" and other non-numbers give 0).
TextLayerFields TextFieldsOfRow(const LayerRow& row);
PictureLayerFields PictureFieldsOfRow(const LayerRow& row);
/// The row as the table's next appended row: cell 0 the row count after the append.
LayerRow NumberedForAppend(LayerRow row, int row_count_before);
/// Whether two rows describe the same layer: every cell but the number equal.
bool SameLayer(const LayerRow& a, const LayerRow& b);

/// Appends a "Txt" row numbered by the row count after the append; nothing is checked.
void AddTextLayer(LayerTable& table, const TextLayerFields& fields);
/// Appends a "Pic" row: cell 8 the path's file name, cell 9 the path as typed.
void AddPictureLayer(LayerTable& table, const PictureLayerFields& fields);
/// Empties the table; the next row appended is numbered "1".
void ClearLayers(LayerTable& table);
