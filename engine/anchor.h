// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <iterator>
#include <optional>

/// A layer's anchor on the image. The values are the numbers stored in layer lists, workbooks
/// and scripts, as PicToPic numbers its placements: 1 top left, then clockwise, 9 the centre,
/// 0 free (the layer's own x and y give its top-left).
enum class Anchor {
  kFree = 0,
  kTopLeft = 1,
  kTopCentre = 2,
  kTopRight = 3,
  kMiddleRight = 4,
  kBottomRight = 5,
  kBottomCentre = 6,
  kBottomLeft = 7,
  kMiddleLeft = 8,
  kCentre = 9,
};

inline constexpr int kFreeAnchor = static_cast<int>(Anchor::kFree);
inline constexpr int kLastAnchor = static_cast<int>(Anchor::kCentre);

/// Where along one side of the image an anchor sits.
enum class AnchorSide { kStart, kMiddle, kEnd };

/// An anchor's column (left, centre, right) and row (top, middle, bottom).
struct AnchorPlace {
  AnchorSide column = AnchorSide::kStart;
  AnchorSide row = AnchorSide::kStart;
};

/// The one table of the anchors' columns and rows, by number; free places as the top left does.
inline constexpr AnchorPlace kAnchorPlaces[] = {
    {AnchorSide::kStart, AnchorSide::kStart},    // free
    {AnchorSide::kStart, AnchorSide::kStart},    // top left
    {AnchorSide::kMiddle, AnchorSide::kStart},   // top centre
    {AnchorSide::kEnd, AnchorSide::kStart},      // top right
    {AnchorSide::kEnd, AnchorSide::kMiddle},     // middle right
    {AnchorSide::kEnd, AnchorSide::kEnd},        // bottom right
    {AnchorSide::kMiddle, AnchorSide::kEnd},     // bottom centre
    {AnchorSide::kStart, AnchorSide::kEnd},      // bottom left
    {AnchorSide::kStart, AnchorSide::kMiddle},   // middle left
    {AnchorSide::kMiddle, AnchorSide::kMiddle},  // centre
};
static_assert(std::size(kAnchorPlaces) == kLastAnchor + 1);

constexpr AnchorPlace PlaceOf(Anchor anchor) { return kAnchorPlaces[static_cast<int>(anchor)]; }

/// The stored number of an anchor, 0..9.
constexpr int AnchorNumber(Anchor anchor) { return static_cast<int>(anchor); }

/// The anchor a stored number names; none outside 0..9.
constexpr std::optional<Anchor> AnchorOfNumber(int number) {
  if (number < kFreeAnchor || number > kLastAnchor) return std::nullopt;
  return static_cast<Anchor>(number);
}

/// The anchor at a column and row (never kFree).
constexpr Anchor AnchorAt(AnchorSide column, AnchorSide row) {
  for (int number = kFreeAnchor + 1; number <= kLastAnchor; ++number) {
    if (kAnchorPlaces[number].column == column && kAnchorPlaces[number].row == row) {
      return static_cast<Anchor>(number);
    }
  }
  return Anchor::kCentre;
}
