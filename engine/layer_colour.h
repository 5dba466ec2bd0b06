// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QColorSpace>
#include <QColorTransform>
#include <QImage>

#include "engine/pass_input.h"

/// Layers are drawn in the colour space of the photo they are stamped on, so that a stamped
/// colour looks the same on a photo of any profile in a colour-managed viewer. Layer colours are
/// sRGB; a picture is in its own profile's space, or sRGB without one; a canvas without a
/// profile is sRGB and gets its layers as they are. Stateless; safe on any thread.
class LayerColour {
 public:
  /// For drawing onto a canvas of `canvas_space` (invalid: sRGB).
  explicit LayerColour(const QColorSpace& canvas_space);

  /// True when text colours change: the canvas is of a space other than sRGB.
  bool ConvertsText() const { return converts_text_; }
  /// True when the picture's pixels change: its space differs from the canvas's.
  bool ConvertsPicture(const QImage& picture) const;

  /// The layer with its text colour in the canvas's space; other members as they were.
  PassLayer Converted(PassLayer layer) const;
  /// The picture in the canvas's space; the picture itself when it already is.
  QImage Converted(const QImage& picture) const;

  const QColorSpace& Space() const { return space_; }

 private:
  QColorSpace space_;
  QColorTransform from_srgb_;
  bool converts_text_ = false;
};
