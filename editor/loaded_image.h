// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

/// An image file as the window reads it: the bytes, the decoded picture and, when there is no
/// picture, a one-line reason for the user.
struct LoadedImage {
  QByteArray bytes;  ///< the whole file; empty when it cannot be read
  QImage image;      ///< upright decoded picture; null when the bytes are no decodable image
  QString problem;   ///< empty when `image` holds a picture
};

/// Reads and decodes the file at path. Never fails: a missing, unreadable or undecodable file
/// gives a null image and says why.
LoadedImage LoadImageFile(const QString& path);
