// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

struct RenderOptions;

/// The longest output name, in bytes of UTF-8, before its extension.
inline constexpr int kMaxOutputBaseBytes = 200;

/// The base name (without its extension) of the output of input number `number` (from 0, in the
/// sorted list of every input): the input's own base name and the suffix, or with --name the
/// pattern's caption tokens filled in from the input ({name}, {ext}, {date:...}, {camera},
/// {counter:START:DIGITS}, ...), read from its header and metadata only where a token needs them.
QString OutputBaseName(const QString& input, const RenderOptions& options, qint64 number);

/// The text as a file name on every file system a photo goes to: "/", "\", control characters
/// and the characters Windows shares refuse (:*?"<>|) become "_", and it is cut to
/// kMaxOutputBaseBytes bytes of UTF-8 without splitting a character.
QString SafeFileName(const QString& text);
