// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// The name the save dialog proposes for a stamped copy of the main image: "<name>_stamped.<ext>"
/// in the main image's folder ("photo_stamped.jpg" beside "photo.jpg"); a main image of a format
/// that is not written gets the suffix of its stand-in, as `imarok render` writes it (".jpg" for
/// HEIC, HEIF and AVIF, ".png" for BMP, GIF and none). Empty when there is no main image path.
QString ProposedSavePath(const QString& main_path);

/// Whether two paths name the same existing file (links and "." and ".." resolved).
bool SameExistingFile(const QString& a, const QString& b);
