// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <optional>

#include "engine/image_encoder.h"

/// The format a stamped copy of `input` takes when none is asked for: the input's own when it is
/// one outputs are written in (PNG, JPEG, WebP, TIFF), else JPEG for the phone photo formats
/// (HEIC, HEIF, AVIF) and PNG for every other (BMP, GIF).
ImageFormat OutputFormatFor(const QString& input);

/// The output format a file name's suffix names (png, jpg, jpeg, webp, tif, tiff; bmp when
/// `with_bmp`), whatever its case; none for any other suffix.
std::optional<ImageFormat> WrittenFormatOfSuffix(const QString& suffix, bool with_bmp = false);
