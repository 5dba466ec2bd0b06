// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QStringList>

#include "app/command_streams.h"

class InterruptWatch;

/// Runs the command that the arguments name (the program name first): render, script, json or
/// convert, or the general help. Returns the exit status. Needs a QGuiApplication (fonts).
/// `interrupts` (may be null) lets a render stop cleanly on SIGINT or SIGTERM.
int RunCommand(const QStringList& arguments, CommandStreams& streams,
               InterruptWatch* interrupts = nullptr);

/// The entry point for a command line, in a process set up by ConfigureProcess(kHeadless): an
/// application without a display, stdout and stderr as streams, then RunCommand.
int RunCommandLine(int argc, char* argv[]);
