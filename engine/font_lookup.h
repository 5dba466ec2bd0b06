// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

/// The installed family to draw with for a requested family name: the name itself when it is
/// installed, else an installed family of the same kind for the common Windows families that
/// layer lists made on Windows name (微软雅黑, 宋体, Arial, ...), else the empty text (no text is
/// drawn). Needs a QGuiApplication; safe on any thread.
QString ResolveFontFamily(const QString& requested);
