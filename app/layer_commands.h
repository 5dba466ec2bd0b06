// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QStringList>

#include "app/command_streams.h"

/// `imarok script LAYERS`: prints the command script of the layer list.
int RunScriptCommand(const QStringList& arguments, CommandStreams& streams);
/// `imarok json LAYERS`: prints the layer JSON of the layer list, one line.
int RunJsonCommand(const QStringList& arguments, CommandStreams& streams);
/// `imarok convert IN OUT`: rewrites a layer list between layer JSON and a scheme workbook.
int RunConvertCommand(const QStringList& arguments, CommandStreams& streams);
