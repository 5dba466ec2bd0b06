// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

/// The JPEG and WebP quality of `render` when none is asked for, and of every encoder option
/// left at its default; also what a JPEG's quality estimate gives when its tables cannot be read.
inline constexpr int kRenderJpegQuality = 92;

/// The window's save of a stamped photo.
inline constexpr int kWindowSaveJpegQuality = 95;
