// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QVector>

#include "document/layer_row.h"

/// A text layer (微软雅黑, two lines, translucent) and a picture layer naming "D:\pics\pic.png",
/// as a list made on Windows holds them: the fuzz inputs' seeds and the lists they start from.
QVector<LayerRow> ExampleLayers();
