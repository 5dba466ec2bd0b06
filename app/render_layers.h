// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <memory>

#include "app/command_streams.h"
#include "batch/render_options.h"

class PreparedLayers;

/// The layer list of a render read, its pictures found and every layer prepared; null, with the
/// reasons on stderr, when the list cannot be read or a layer would draw nothing. Sets the stamp
/// record of the options' encoding.
std::unique_ptr<PreparedLayers> LoadLayers(RenderOptions& options, CommandStreams& streams);
