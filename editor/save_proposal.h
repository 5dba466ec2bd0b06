// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// The name the save dialog proposes for a stamped copy of the main image: "<name>_stamped.<ext>"
/// in the main image's folder ("photo_stamped.jpg" beside "photo.jpg"; ".png" when the main
/// image has no extension). Empty when there is no main image path.
QString ProposedSavePath(const QString& main_path);

/// Whether two paths name the same existing file (links and "." and ".." resolved).
bool SameExistingFile(const QString& a, const QString& b);
