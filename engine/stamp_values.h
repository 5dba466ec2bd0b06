// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// The bits of TextStamp::style (the numbers are stored in layer lists and scripts).
enum FontStyleBit : int {
  kFontBold = 1,
  kFontItalic = 2,
  kFontUnderline = 4,
  kFontStrikeout = 8,
};

/// The values of TextStamp::hint (the numbers are stored in scripts).
enum class TextHint : int {
  kUnset = -1,            ///< Qt's defaults
  kSystemDefault = 0,     ///< Qt's defaults
  kSingleBitGridFit = 1,  ///< no antialiasing, full hinting
  kSingleBit = 2,         ///< no antialiasing, no hinting
  kAntiAliasGridFit = 3,  ///< antialiased, full hinting
  kAntiAlias = 4,         ///< antialiased, no hinting
  kClearTypeGridFit = 5,  ///< antialiased, the font's own hinting
};

/// One text layer's drawing values, in the order of TxtToPic's parameters.
struct TextStamp {
  QString family;     ///< requested font family (see ResolveFontFamily)
  int size = 0;       ///< em size in pixels; 0 or less draws nothing
  int colour = 0;     ///< 0x00BBGGRR, top byte ignored
  int style = 0;      ///< FontStyleBit values or-ed
  int opacity = 255;  ///< alpha; only the low 8 bits count
  int hint = -1;      ///< a TextHint number; others draw as Qt's defaults
  QString text;       ///< line breaks start new lines at the same x
  int x = 0;          ///< left of the layout box
  int y = 0;          ///< top of the layout box
  /// `family` names an installed family as ResolveFontFamily gave it: drawn without looking it
  /// up again (layers made ready once and drawn many times).
  bool family_resolved = false;

  friend bool operator==(const TextStamp&, const TextStamp&) = default;
};

/// The placement that puts each draw at a random anchor (0..9 are the anchors, engine/anchor.h).
inline constexpr int kRandomPlacement = 10;

/// The codes of PictureStamp::rotate_flip, as Windows' RotateFlipType numbers them (the numbers
/// are stored in layer lists and scripts): a turn clockwise, then a mirror.
enum class RotateFlipCode : int {
  kNone = 0,
  kTurn90 = 1,
  kTurn180 = 2,
  kTurn270 = 3,
  kMirror = 4,         ///< left and right swapped
  kTurn90Mirror = 5,   ///< turned 90, then left and right swapped
  kFlip = 6,           ///< top and bottom swapped
  kTurn270Mirror = 7,  ///< turned 270, then left and right swapped
};

/// One picture layer's placing values, in the order of PicToPic's parameters.
struct PictureStamp {
  int placement = 0;  ///< 0 at (x, y); 1..9 anchors; 10 random anchors; else (10, 10)
  int x = 0;
  int y = 0;
  int zoom = 100;       ///< percent; below 0 counts as 0, above 100 as 100 (never enlarged)
  int repeat = 1;       ///< draws for placement 10, clamped to 1..9
  int rotate_flip = 0;  ///< a RotateFlipCode; other values leave it unturned

  friend bool operator==(const PictureStamp&, const PictureStamp&) = default;
};
