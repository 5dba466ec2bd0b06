// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

#include "engine/pass_input.h"

// A red text layer in the installed test font (fonts-wqy-microhei), antialiased without hinting;
// `is_template` marks it as a caption template.
inline PassLayer CaptionLayer(const QString& text, bool is_template, int size, int x, int y) {
  PassLayer layer;
  layer.text =
      TextStamp{QStringLiteral("WenQuanYi Micro Hei"), size, 0x0000FF, 0, 255, 4, text, x, y};
  layer.effects.is_template = is_template;
  return layer;
}
