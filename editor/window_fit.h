// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QSize>

/// The window's face: every control at its fixed place, 1481 wide, the canvas at (2, 293) and
/// 32 pixels below it once an image was loaded; at the start 1481 × 915 with a canvas 587 high.
inline constexpr int kFaceWidth = 1481;
inline constexpr int kCanvasLeft = 2;
inline constexpr int kCanvasTop = 293;
inline constexpr int kFaceHeightAboveCanvas = kCanvasTop + 32;
inline constexpr int kStartFaceHeight = 915;
inline constexpr int kStartCanvasHeight = 587;
inline constexpr int kStartFaceHeightAboveCanvas = kStartFaceHeight - kStartCanvasHeight;
/// The widest canvas there is room for in the face, and the width of the rows that span it.
inline constexpr int kMaxCanvasWidth = 1470;
/// The narrowest face that still holds every control: the output group (at x 629) wraps its
/// buttons into two rows and the import bar's path box narrows, down to this width.
inline constexpr int kMinFaceWidth = 1129;

/// The canvas size the automatic mode asks for an image: its own size, or, when wider than 1470,
/// 1470 wide with the height from the aspect ratio held in single precision (2940 × 1000 gives
/// 1470 × 499). 0 × 0 for an image of no size.
QSize AutomaticCanvasSize(int width, int height);

/// Where the window fits: the canvas it can give, the window's own (client) size, and whether
/// the face scrolls because the screen is too small for it.
struct WindowFit {
  QSize canvas;
  QSize window;
  QSize face;
  bool canvas_shrunk = false;  ///< the canvas is smaller than asked, to stay on the screen
};

/// Fits the face with a canvas of `wanted` size into `room`, the screen's available area less
/// the window frame. The window never exceeds the room; the canvas takes what the controls
/// leave (at least a strip of 120 pixels, the face then scrolls). A room narrower than the face
/// narrows the face with it, down to kMinFaceWidth; only a room narrower than that scrolls
/// sideways, with a scroll bar `scroll_bar` pixels high. The canvas is never wider than the
/// visible part of the face. A negative wanted size counts as 0. The face is `beside_canvas`
/// pixels higher than the canvas.
WindowFit FitWindow(const QSize& wanted, const QSize& room, int scroll_bar,
                    int beside_canvas = kFaceHeightAboveCanvas);
