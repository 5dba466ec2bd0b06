// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "document/layer_row.h"

/// The first layout or effect cell of the rows that holds a bad value (ReadRowLayout,
/// ReadRowEffects), as `layer N: NAME "VALUE" REASON`, with NAME as `name` gives the column in the
/// format at hand (a JSON member, a workbook title). Nothing when every such cell reads.
std::optional<QString> LayoutOrEffectProblemOfRows(const QVector<LayerRow>& rows,
                                                   const std::function<QString(int column)>& name);
