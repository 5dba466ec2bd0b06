// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "engine/stamp_effects.h"
#include "engine/stamp_layout.h"
#include "engine/stamp_values.h"

/// One layer of a compositing pass: a text, or a picture read from a file.
struct PassLayer {
  enum class Kind { kText, kPicture };
  Kind kind = Kind::kText;
  TextStamp text;        ///< for kText
  QString picture_path;  ///< for kPicture
  PictureStamp picture;  ///< for kPicture
  /// Places and sizes the layer on each image instead of its pixel values (x, y, size, zoom).
  std::optional<StampLayout> layout;
  /// The size of the image the layer was placed on; a layer without a layout drawn onto an image
  /// of another size is fitted to it (FittedLayout). Empty: drawn at its pixel values.
  QSize design;
  /// Outline, shadow, box, turn, tiling and caption templates; none by default.
  StampEffects effects;

  friend bool operator==(const PassLayer&, const PassLayer&) = default;
};

/// Everything a compositing pass reads, taken on the window's thread before the pass starts.
struct PassInput {
  QString main_image_path;
  QVector<PassLayer> layers;        ///< the listed layers, in list order
  std::optional<PassLayer> edited;  ///< the layer being edited, drawn last; none in a batch
};
