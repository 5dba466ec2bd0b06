// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QString>

/// One input for the layer JSON readers, taken as UTF-8 text: ParseLayerJson, the window's
/// import from the clipboard, and a .json layer file read from disk. Checks that a refusal gives a
/// reason and keeps the table, that an import takes exactly the parsed rows, that the JSON
/// written for them reads back as the same rows, and that a file holding the same UTF-8 reads as
/// the clipboard does. Returns the first broken promise, or empty.
QString FuzzLayerJson(const QByteArray& data);
