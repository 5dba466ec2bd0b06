// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include "engine/result.h"

/// The paths of an input list, one a line (in the file system's encoding). Blank lines are
/// skipped and a line's closing carriage return is dropped (lists written on Windows); nothing
/// else is trimmed, since a file name may start or end with a space.
QStringList ParseInputList(const QByteArray& text);

/// Reads an input list from a file (failing as ReadFileWithReason does), or from standard input
/// for "-" (kIo with Qt's words when it cannot be read).
Result<QStringList> ReadInputList(const QString& path);
