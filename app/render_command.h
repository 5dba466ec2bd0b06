// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QStringList>

#include "app/command_streams.h"

class InterruptWatch;

/// `imarok render`: the arguments start with the program name and "render". Returns the exit
/// status: 0 when every input was written, 1 when some were not (each named on stderr with its
/// reason, existing outputs kept without --overwrite among them), 2 for a usage error, 128 + the
/// signal's number when `interrupts` (may be null) took SIGINT or SIGTERM during the batch: the
/// images in flight are finished, no other starts.
int RunRenderCommand(const QStringList& arguments, CommandStreams& streams,
                     InterruptWatch* interrupts = nullptr);
