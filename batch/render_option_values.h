// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <optional>

#include "engine/image_encoder.h"

/// The values of render's output options as the command line and a preset's "Output" write them.
/// Each parser returns false for a value it refuses and leaves the result alone.

/// "png", "jpg", "webp", "tiff" (and their other suffixes) or "same" (`format` none: as the
/// input), in any case.
bool ParseFormatValue(const QString& text, std::optional<ImageFormat>* format);

/// A quality from 0 to 100, or "same" (`quality` none: as estimated from the input JPEG).
bool ParseQualityValue(const QString& text, std::optional<int>* quality);

/// "444", "422" or "420".
bool ParseSubsamplingValue(const QString& text, ChromaSubsampling* subsampling);

/// The value that gives the format back: its suffix ("png", "jpg", "webp", "tif"), or "same" for
/// none.
QString FormatValueText(std::optional<ImageFormat> format);

/// The value that gives the subsampling back: "444", "422", "420" (4:4:0 and 4:1:1, which only
/// an input's own coding gives, as "440" and "411").
QString SubsamplingValueText(ChromaSubsampling subsampling);
