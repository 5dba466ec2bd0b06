// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "document/layer_row.h"

/// The digest of a layer list that an output's stamp record names: the SHA-256, in lowercase hex,
/// of the list's layer JSON line as `imarok json` prints it (line end included), so the same
/// list gives the same digest whichever file it came from.
QString ListDigest(const QVector<LayerRow>& rows);

/// The stamp record's tool: "imarok" and the program's version.
QString ImarokTool();
