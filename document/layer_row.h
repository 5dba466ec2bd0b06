// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <type_traits>

inline constexpr int kLayerColumnCount = 13;

/// The most rows a layer list holds: a layer JSON import, a scheme workbook export and a scheme
/// workbook import refuse more. Far beyond any real list, and small enough that the rows of an
/// empty list of this length take a few tens of MB.
inline constexpr int kMaxLayerRows = 100'000;

/// The cells of a layer row, by column.
enum LayerColumn : int {
  kNumberColumn = 0,  ///< row number at append time
  kKindColumn,        ///< "Txt" or "Pic" (anything but "Txt" is a picture)
  kXColumn,
  kYColumn,
  kSizeColumn,    ///< font size
  kColourColumn,  ///< 0x00BBGGRR as decimal text
  kStyleColumn,   ///< font-style index 0..5
  kModeColumn,    ///< rendering index 0..5
  kFamilyColumn,  ///< font family, or the picture's file name
  kTextColumn,    ///< text to draw, or the picture's path
  kOpacityColumn,
  kZoomColumn,
  kRotationColumn,
};

/// Cells after the 13 that place a layer relative to the image; empty when not given.
inline constexpr int kLayoutColumnCount = 6;
/// Cells after the layout cells that give a layer its effects; empty when not given.
inline constexpr int kEffectColumnCount = 15;
/// Every column a row holds: the 13, then the layout cells, then the effect cells.
inline constexpr int kAllColumnCount = kLayerColumnCount + kLayoutColumnCount + kEffectColumnCount;

/// The layout cells, by column.
enum LayoutColumn : int {
  kAnchorColumn = kLayerColumnCount,  ///< 0 free, 1..9 as PicToPic's placements
  kUnitColumn,                        ///< "px", or "%" of the image's shorter side
  kOffsetXColumn,                     ///< offset from the anchor into the image
  kOffsetYColumn,
  kLayoutSizeColumn,  ///< a text's em size, a picture's longer edge; empty: own size
  kDesignColumn,      ///< "WxH": the main image the layer was placed on
};

/// The effect cells, by column. Lengths are pixels at the layer's own size, colours "#RRGGBB" or
/// "#AARRGGBB".
enum EffectColumn : int {
  kTemplateColumn = kLayerColumnCount + kLayoutColumnCount,  ///< "1": a caption template
  kOutlineWidthColumn,
  kOutlineColourColumn,
  kShadowXColumn,
  kShadowYColumn,
  kShadowBlurColumn,  ///< blur radius
  kShadowColourColumn,
  kBoxPaddingColumn,
  kBoxRadiusColumn,
  kBoxColourColumn,
  kTurnColumn,      ///< "1": the rotation cell holds degrees clockwise and is drawn
  kTileColumn,      ///< "grid" or "diagonal"
  kTileGapXColumn,  ///< gaps in the layer's layout unit
  kTileGapYColumn,
  kTileAngleColumn,  ///< degrees clockwise
};

inline const QString kTextKind = QStringLiteral("Txt");
inline const QString kPictureKind = QStringLiteral("Pic");
inline const QString kNullCell = QStringLiteral("Null");

/// One layer as 13 texts, stored exactly as given, then the layout and the effect cells.
struct LayerRow {
  std::array<QString, kLayerColumnCount> cells;
  std::array<QString, kLayoutColumnCount> layout;   ///< columns kAnchorColumn.. in order
  std::array<QString, kEffectColumnCount> effects;  ///< columns kTemplateColumn.. in order

  bool IsText() const { return cells[kKindColumn] == kTextKind; }
  /// Any column 0..kAllColumnCount - 1.
  const QString& Cell(int column) const { return CellOf(*this, column); }
  QString& Cell(int column) { return CellOf(*this, column); }
  /// True when a layout cell holds something.
  bool HasLayoutCells() const {
    for (const QString& cell : layout) {
      if (!cell.isEmpty()) return true;
    }
    return false;
  }
  /// True when an effect cell holds something.
  bool HasEffectCells() const {
    for (const QString& cell : effects) {
      if (!cell.isEmpty()) return true;
    }
    return false;
  }
  friend bool operator==(const LayerRow&, const LayerRow&) = default;

 private:
  template <typename Row>
  static std::conditional_t<std::is_const_v<Row>, const QString&, QString&> CellOf(Row& row,
                                                                                   int column) {
    if (column < kLayerColumnCount) return row.cells[static_cast<std::size_t>(column)];
    if (column < kTemplateColumn)
      return row.layout[static_cast<std::size_t>(column - kLayerColumnCount)];
    return row.effects[static_cast<std::size_t>(column - kTemplateColumn)];
  }
};
