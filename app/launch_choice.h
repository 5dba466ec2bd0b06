// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QStringList>

/// How the program was asked to start: the window, with files to open, or a command.
struct LaunchChoice {
  bool window = true;
  QStringList files;  ///< for the window: images and scheme workbooks, absolute, in order given
};

/// The arguments after the program name. None: the window. Only names of images (every format
/// the window opens: .png, .jpg, .jpeg, .heic, .heif, .avif, .tif, .tiff, .webp, .gif, .bmp) and
/// scheme workbooks (.zorv), whatever the letters' case, that are not commands: the
/// window opening them (what a file manager's "Open with" passes). Anything else, options
/// included: a command, so that a mistyped command is reported rather than opened.
LaunchChoice ChooseLaunch(const QStringList& arguments);
