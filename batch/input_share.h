// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// The share (0 to count - 1) of `render --shard` that an input belongs to, from its key: its path
/// relative to the folder it was found in, or its argument as given. A hash of the key alone, so
/// adding or removing other inputs never moves it, and every machine agrees.
int ShareOfInput(const QString& key, int count);
