// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "engine/pass_input.h"

/// Layers that would draw less than they say, found before drawing: a picture whose file is
/// missing or no image, a font family that is not installed. Window's thread (fonts).

/// Why the picture file at `path` cannot be drawn, in the window's language; empty when it is an
/// existing file that holds a decodable image. Reads the file's header only.
QString PictureFileProblem(const QString& path);

/// What the layers' check found, each part one line for the warning under the canvas.
struct LayerCheck {
  /// Layers that would draw nothing: a missing picture, a font with no installed stand-in.
  QStringList losses;
  /// Layers drawn with another installed font than the one named.
  QStringList stand_ins;

  bool IsEmpty() const { return losses.isEmpty() && stand_ins.isEmpty(); }
  /// Every line, losses first, joined by "；".
  QString Line() const;
};

/// Checks the listed layers (named by their place from 1) and the edited one (named as such).
LayerCheck CheckLayers(const QVector<PassLayer>& layers, const PassLayer* edited = nullptr);

/// The installed family drawn for a requested one, as ResolveFontFamily finds it; a sentence in
/// the window's language when it is not the requested one (the stand-in, or none), else empty.
/// `named`: the sentence names the requested family (else it says "this font").
QString FontFamilyNote(const QString& requested, bool named = true);
