#pragma once

#include <QString>
#include <array>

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

inline const QString kTextKind = QStringLiteral("Txt");
inline const QString kPictureKind = QStringLiteral("Pic");
inline const QString kNullCell = QStringLiteral("Null");

/// One layer as 13 texts, stored exactly as given.
struct LayerRow {
  std::array<QString, kLayerColumnCount> cells;

  bool IsText() const { return cells[kKindColumn] == kTextKind; }
  friend bool operator==(const LayerRow&, const LayerRow&) = default;
};
