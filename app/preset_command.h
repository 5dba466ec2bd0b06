// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QStringList>

#include "app/command_streams.h"

/// `imarok presets`: lists the presets, one line each: the name and what it holds, or why it
/// cannot be loaded. Exit 0 even when some cannot be loaded: the list is the answer.
int RunPresetsCommand(const QStringList& arguments, CommandStreams& streams);
