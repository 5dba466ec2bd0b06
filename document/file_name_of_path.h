// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// The file-name part of a path, extension included, as Windows' shell finds it: the text behind
/// the last '\', '/' or ':' that a character other than '\' and '/' follows, or the whole path.
/// Empty when that part ends in a backslash ("C:\pics\" gives empty text) or the path is empty.
QString FileNameOfPath(const QString& path);
