#pragma once

#include <QString>
#include <array>
#include <cstddef>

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
/// Every column a row holds: the 13, then the layout cells.
inline constexpr int kAllColumnCount = kLayerColumnCount + kLayoutColumnCount;

/// The layout cells, by column.
enum LayoutColumn : int {
  kAnchorColumn = kLayerColumnCount,  ///< 0 free, 1..9 as PicToPic's placements
  kUnitColumn,                        ///< "px", or "%" of the image's shorter side
  kOffsetXColumn,                     ///< offset from the anchor into the image
  kOffsetYColumn,
  kLayoutSizeColumn,  ///< a text's em size, a picture's longer edge; empty: own size
  kDesignColumn,      ///< "WxH": the main image the layer was placed on
};

inline const QString kTextKind = QStringLiteral("Txt");
inline const QString kPictureKind = QStringLiteral("Pic");
inline const QString kNullCell = QStringLiteral("Null");

/// One layer as 13 texts, stored exactly as given, and the layout cells after them.
struct LayerRow {
  std::array<QString, kLayerColumnCount> cells;
  std::array<QString, kLayoutColumnCount> layout;  ///< columns kAnchorColumn.. in order

  bool IsText() const { return cells[kKindColumn] == kTextKind; }
  /// Any column 0..kAllColumnCount - 1.
  const QString& Cell(int column) const {
    return column < kLayerColumnCount
               ? cells[static_cast<std::size_t>(column)]
               : layout[static_cast<std::size_t>(column - kLayerColumnCount)];
  }
  QString& Cell(int column) {
    return column < kLayerColumnCount
               ? cells[static_cast<std::size_t>(column)]
               : layout[static_cast<std::size_t>(column - kLayerColumnCount)];
  }
  /// True when a layout cell holds something.
  bool HasLayoutCells() const {
    for (const QString& cell : layout) {
      if (!cell.isEmpty()) return true;
    }
    return false;
  }
  friend bool operator==(const LayerRow&, const LayerRow&) = default;
};
