// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

/// The font-style and rendering mappings of the layer list's index cells (0..5), shared by the
/// compositing pass and the command script so that a script draws what the preview draws.
/// An index outside 0..5 leaves the value of the previous text row; both start at 0.
class StyleMapping {
 public:
  /// Maps a font-style index and a rendering index, each kept when out of range.
  void Map(int style_index, int mode_index);

  int FontStyle() const { return font_style_; }
  int RenderingHint() const { return rendering_hint_; }

 private:
  int font_style_ = 0;
  int rendering_hint_ = 0;
};
