// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QColor>
#include <optional>

/// Lengths of the effects below are pixels at the layer's own size: where a layout scales the
/// text or picture, they scale with it. A layer without effects draws exactly as before.

/// A line of `width` pixels around each letter, drawn under the letters' fill.
struct TextOutline {
  double width = 0;
  QColor colour;
  friend bool operator==(const TextOutline&, const TextOutline&) = default;
};

/// A copy of the letters (with their outline) moved by (dx, dy), blurred by `blur` pixels (a
/// separable blur of that radius), drawn under them in `colour` (its alpha counts).
struct TextShadow {
  double dx = 0;
  double dy = 0;
  double blur = 0;
  QColor colour;
  friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

/// A filled rectangle behind the text: the text's box grown by `padding`, corners rounded by
/// `radius`, in `colour` (its alpha counts).
struct BackgroundBox {
  double padding = 0;
  double radius = 0;
  QColor colour;
  friend bool operator==(const BackgroundBox&, const BackgroundBox&) = default;
};

/// How a layer repeats over the whole image (random repeats, placement 10, stay as they are).
struct StampTiling {
  enum class Pattern {
    kGrid,      ///< rows and columns
    kDiagonal,  ///< each row shifted by half a step
  };
  Pattern pattern = Pattern::kGrid;
  /// Space between neighbouring marks, in the layer's layout unit (pixels, or percent of the
  /// image's shorter side).
  double gap_x = 0;
  double gap_y = 0;
  double angle = 0;  ///< degrees clockwise: the whole grid turns around the image's centre
  friend bool operator==(const StampTiling&, const StampTiling&) = default;
};

/// The optional extras of a layer. Limits that keep bad values from costing more than the image:
inline constexpr double kMaxEffectPixels = 500;  ///< outline width, shadow offset, padding
inline constexpr double kMaxBlurPixels = 250;    ///< shadow blur radius

struct StampEffects {
  bool is_template = false;  ///< a text's tokens are expanded per photo (see ExpandTemplate)
  std::optional<TextOutline> outline;
  std::optional<TextShadow> shadow;
  std::optional<BackgroundBox> box;
  /// Degrees clockwise around the layer's anchor point (its top-left when free); none: the layer
  /// is unturned and a picture's rotate/flip code keeps being ignored as before.
  std::optional<double> angle;
  std::optional<StampTiling> tiling;

  bool HasAny() const { return *this != StampEffects{}; }
  friend bool operator==(const StampEffects&, const StampEffects&) = default;
};
