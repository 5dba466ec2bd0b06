// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/style_mapping.h"

#include <array>
#include <cstddef>

#include "engine/stamp_values.h"

namespace {

// What a font-style index cell 0..5 stands for (the window's style combo lists them in this
// order): regular, bold, italic, strikeout, underline, bold italic.
constexpr std::array<int, 6> kFontStyles = {
    0, kFontBold, kFontItalic, kFontStrikeout, kFontUnderline, kFontBold | kFontItalic};
// What a rendering index cell 0..5 stands for (the order of the window's rendering combo).
constexpr std::array<TextHint, 6> kRenderingHints = {TextHint::kUnset,
                                                     TextHint::kSystemDefault,
                                                     TextHint::kAntiAlias,
                                                     TextHint::kAntiAliasGridFit,
                                                     TextHint::kSingleBitGridFit,
                                                     TextHint::kSingleBit};

bool InRange(int index) { return index >= 0 && index < 6; }

}  // namespace

void StyleMapping::Map(int style_index, int mode_index) {
  if (InRange(style_index)) font_style_ = kFontStyles[static_cast<std::size_t>(style_index)];
  if (InRange(mode_index)) {
    rendering_hint_ = static_cast<int>(kRenderingHints[static_cast<std::size_t>(mode_index)]);
  }
}
