#pragma once

#include <QStringList>

#include "app/command_streams.h"

/// Runs the command that the arguments name (the program name first): render, script, json or
/// convert, or the general help. Returns the exit status. Needs a QGuiApplication (fonts).
int RunCommand(const QStringList& arguments, CommandStreams& streams);

/// The entry point for a command line: a headless application (the "offscreen" platform unless
/// QT_QPA_PLATFORM says otherwise), stdout and stderr as streams, then RunCommand.
int RunCommandLine(int argc, char* argv[]);
