// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "bench/bench_layers.h"

#include <array>

#include "document/layer_editing.h"
#include "document/layer_table.h"

namespace {

// Fills a LayerTable through the same calls for adding layers that take text fields, and returns
// its rows. One loop adds a text and then a picture per step, so the two kinds alternate. The
// values follow from the loop index alone, which keeps the list identical between runs for the
// same image size and logo path.
constexpr int kLayersOfEachKind = 10;
constexpr std::array<int, 4> kOpacities = {255, 200, 128, 64};
constexpr std::array<int, 4> kColours = {0xFFFFFF, 0x2040F0, 0x10C060, 0x000000};

QString TextOfLayer(int index) {
  switch (index % 4) {
    case 0:
      return QStringLiteral("Imarok watermark %1").arg(index);
    case 1:
      return QStringLiteral("水印文字 第%1层").arg(index);
    case 2:
      return QStringLiteral("© 2024 版权所有 Imarok");
    default:
      return QStringLiteral("第一行 line one\n第二行 line two");
  }
}

// Spreads indexes 0 to 9 from about 3 % to 84 % of the extent: on 6000 pixels, from about 180 to
// about 5040. Descending reverses that order.
QString Coordinate(int extent, int index, bool descending) {
  const double step = 0.09 * (descending ? kLayersOfEachKind - 1 - index : index);
  return QString::number(static_cast<int>(extent * (0.03 + step)));
}

}  // namespace

QVector<LayerRow> BenchLayerRows(const QSize& image_size, const QString& logo_path) {
  LayerTable table;
  for (int i = 0; i < kLayersOfEachKind; ++i) {
    TextLayerFields text;
    text.x = Coordinate(image_size.width(), i, false);
    text.y = Coordinate(image_size.height(), i, false);
    // Integer steps from 24 to 72: index 1 gives 24 + 48 / 9 = 29.
    text.size = QString::number(24 + i * 48 / (kLayersOfEachKind - 1));
    text.colour = QString::number(kColours[static_cast<size_t>(i) % kColours.size()]);
    text.style_index = i % 4;  // regular, bold, italic, strikeout
    // Cycles of four and three coincide after twelve steps, so the ten texts have ten different
    // pairs of style and mode.
    text.mode_index = i % 3;   // Qt's defaults, system default, antialiased
    text.family = QStringLiteral("WenQuanYi Micro Hei");
    text.text = TextOfLayer(i);
    text.opacity = QString::number(kOpacities[static_cast<size_t>(i) % kOpacities.size()]);
    AddTextLayer(table, text);

    PictureLayerFields picture;
    // Pictures run from right to left while texts run from left to right, so the two diagonals
    // cross.
    picture.x = Coordinate(image_size.width(), i, true);
    picture.y = Coordinate(image_size.height(), i, false);
    picture.path = logo_path;
    picture.zoom = QString::number(50 + i * 50 / (kLayersOfEachKind - 1));
    AddPictureLayer(table, picture);
  }
  return table.Rows();
}
