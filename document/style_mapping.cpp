#include "document/style_mapping.h"

#include <array>
#include <cstddef>

namespace {

// Index → font style bits (regular, bold, italic, strikeout, underline, bold italic).
constexpr std::array<int, 6> kFontStyles = {0, 1, 2, 8, 4, 3};
// Index → rendering hint (unset, system default, anti-alias, anti-alias grid fit,
// single bit per pixel grid fit, single bit per pixel).
constexpr std::array<int, 6> kRenderingHints = {-1, 0, 4, 3, 1, 2};

bool InRange(int index) { return index >= 0 && index < 6; }

}  // namespace

void StyleMapping::Map(int style_index, int mode_index) {
  if (InRange(style_index)) font_style_ = kFontStyles[static_cast<std::size_t>(style_index)];
  if (InRange(mode_index)) rendering_hint_ = kRenderingHints[static_cast<std::size_t>(mode_index)];
}
