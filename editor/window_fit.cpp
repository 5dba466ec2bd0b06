// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/window_fit.h"

#include <algorithm>

namespace {

/// The face's controls lie left and right of the canvas by this much in all.
constexpr int kFaceMarginBesideCanvas = kFaceWidth - kMaxCanvasWidth;
/// On a screen too low for the controls and a useful canvas, the canvas keeps this height and
/// the face scrolls.
constexpr int kMinCanvasHeight = 120;

}  // namespace

QSize AutomaticCanvasSize(int width, int height) {
  if (width <= kMaxCanvasWidth) return QSize(width, height);
  const auto ratio = static_cast<float>(static_cast<double>(width) / static_cast<double>(height));
  return QSize(kMaxCanvasWidth, static_cast<int>(static_cast<double>(kMaxCanvasWidth) / ratio));
}

WindowFit FitWindow(const QSize& wanted, const QSize& room, int scroll_bar, int beside_canvas) {
  WindowFit fit;
  const QSize asked = wanted.expandedTo(QSize(0, 0));
  const int face_width = std::clamp(room.width(), kMinFaceWidth, kFaceWidth);
  const bool sideways = room.width() < face_width;
  const int window_width = std::min(face_width, room.width());
  const int canvas_width =
      std::max(0, std::min(kMaxCanvasWidth, window_width - kFaceMarginBesideCanvas));
  const int canvas_height =
      std::max(kMinCanvasHeight, room.height() - beside_canvas - (sideways ? scroll_bar : 0));
  fit.canvas = asked.boundedTo(QSize(canvas_width, canvas_height));
  fit.canvas_shrunk = fit.canvas != asked;
  fit.face = QSize(face_width, fit.canvas.height() + beside_canvas);
  const int face_height = fit.face.height() + (sideways ? scroll_bar : 0);
  fit.window = QSize(window_width, std::min(face_height, room.height()));
  return fit;
}
