// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>

/// The stamping values that lead an image input: a fixed-size block, then the image's bytes.
struct ImageFuzzValues {
  quint8 text_choice = 0;    ///< one of a few texts (short, CJK, a long line, several lines)
  quint8 family_choice = 0;  ///< one of a few families (installed, Windows-only, unknown, empty)
  qint8 style = 0;
  qint8 hint = 0;
  qint8 placement = 0;
  qint8 repeat = 1;
  qint8 rotate_flip = 0;
  qint32 font_size = 24;
  qint32 colour = 0x0000FF;
  qint32 x = 2;
  qint32 y = 2;
  qint32 zoom = 100;
  qint32 opacity = 255;
};

/// Bytes the values take at the front of an input.
inline constexpr int kImageFuzzValuesSize = 32;

/// An input made of the values and the image bytes (for seeds and tests).
QByteArray ImageFuzzInput(const ImageFuzzValues& values, const QByteArray& image);

/// One input for the image readers: the values, then the bytes of an image file. Reads its
/// metadata, JPEG coding and JPEG head (each must give sound values), its JPEG coefficients
/// (redrawn under a mark and written again, they must read back at their size), decodes the image,
/// probes its size, stamps a text onto it (TxtToPic) and the image onto itself (PicToPic). Checks
/// that the probes never give a size beyond the decode limit nor one other than a decode's and that
/// each stamp of a decodable image gives a PNG of its size. Returns the first broken promise, or
/// empty.
QString FuzzImage(const QByteArray& data);
