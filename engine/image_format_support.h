// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>

#include "engine/failure.h"

/// Why an encoded image (a file's bytes), which the decoder could not read, is not read: for a
/// format this installation lacks a reader for, the format and the Debian package that adds it ("a
/// WebP image: reading it needs the package qt6-image-formats-plugins"); otherwise "cannot be read
/// as an image". Looks at the first bytes only. The kind is kCodecMissing for a format this
/// installation lacks a reader (or a HEIF codec) for, else kNotAnImage.
Failure UnreadableImage(const QByteArray& encoded);
