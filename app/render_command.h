#pragma once

#include <QStringList>

#include "app/command_streams.h"

/// `imarok render`: the arguments start with the program name and "render". Returns the exit
/// status: 0 when every input was written, 1 when some were not (each named on stderr with its
/// reason, existing outputs kept without --overwrite among them), 2 for a usage error.
int RunRenderCommand(const QStringList& arguments, CommandStreams& streams);
