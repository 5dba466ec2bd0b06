// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

/// The byte level of the engine: decode, stamp with the value level, encode PNG.
/// Stateless; safe on any thread.

/// A decoded image as a canvas to draw on: same size, 32-bit ARGB (premultiplied), transparent
/// parts kept. Null for a null image.
QImage MakeCanvas(QImage decoded);

/// Stamps one text onto the image; the PNG result has the input's size. Empty bytes when the
/// image cannot be decoded; the image unchanged (as PNG) when no text can be drawn.
QByteArray TxtToPic(const QByteArray& image, const QString& font_family, int font_size, int colour,
                    int font_style, int opacity, int rendering_hint, const QString& text, int x,
                    int y);

/// Stamps one picture onto the image; the PNG result has the image's size. Empty bytes when the
/// image cannot be decoded; the image unchanged (as PNG) when the overlay cannot be.
QByteArray PicToPic(const QByteArray& image, const QByteArray& overlay, int placement, int x, int y,
                    int zoom = 100, int repeat_count = 1, int rotate_flip = 0);
