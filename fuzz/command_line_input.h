// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>

/// One input for the command line: each line is one argument after the program name. The command
/// runs in a new folder that holds a layer JSON (layers.json), the same list as a workbook
/// (layers.zorv), two photos (photo.png, photo.jpg, and photos/ with one more) and the picture the
/// list names (pic.png). An input with an argument that could reach outside that folder or read
/// standard input is left out. Also parses the arguments as `render` options. Checks the exit
/// status, that a usage error says why, and that parsed render options are complete. Returns the
/// first broken promise, or empty.
QString FuzzCommandLine(const QByteArray& data);
