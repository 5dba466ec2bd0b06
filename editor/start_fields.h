// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include "document/layer_editing.h"

/// What the text group's boxes hold when the window opens: the plain fields with the window's
/// font (微软雅黑, which lists made on Windows name) and sample text.
TextLayerFields StartTextFields();
