// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "document/layer_row.h"

/// Where two row lists first differ ("row 3, cell 9: \"a\" became \"b\""), or empty when equal.
QString RowDifference(const QVector<LayerRow>& before, const QVector<LayerRow>& after);
