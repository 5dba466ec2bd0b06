// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QStringList>

#include "app/command_streams.h"

class InterruptWatch;

/// `imarok watch --layers L|--preset NAME --out DIR [render's options] FOLDER...`: marks each
/// photo that appears in the folders, once it is complete, with the output render gives it, and
/// keeps render's manifest so that no photo is marked twice, across restarts too. Runs until
/// SIGINT or SIGTERM (130, 143), or until a failure that only a retry could mend (a full disk: 75).
int RunWatchCommand(const QStringList& arguments, CommandStreams& streams,
                    InterruptWatch* interrupts);
