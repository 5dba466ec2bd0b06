// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "fuzz/example_layers.h"

#include <QStringList>

namespace {

// Builds two sample rows from lists of cell texts, placed by column position. A list shorter than
// kLayerColumnCount leaves its last cells empty, because QStringList::value gives a default string
// past the end.
LayerRow Row(const QStringList& cells) {
  LayerRow row;
  for (int i = 0; i < kLayerColumnCount; ++i) row.cells[i] = cells.value(i);
  return row;
}

}  // namespace

QVector<LayerRow> ExampleLayers() {
  return {Row({"1", "Txt", "1", "1", "9", "255", "1", "3", "微软雅黑", "示例文字\r\n第二行", "200",
               "Null", "Null"}),
          Row({"2", "Pic", "2", "2", "Null", "Null", "Null", "Null", "pic.png", "D:\\pics\\pic.png",
               "Null", "50", "0"})};
}
