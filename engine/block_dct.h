// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <cstdint>

/// The 8 × 8 DCT of JPEG in floating point, blocks in natural (row by row) order.

/// Dequantises `coefficients` by `quantisation` and writes the block's samples, level-shifted and
/// clamped to 0..255, to `samples` (rows `stride` floats apart).
void InverseBlockDct(const std::int16_t* coefficients, const std::uint16_t* quantisation,
                     float* samples, int stride);

/// Transforms the samples (0..255, rows `stride` floats apart) and writes them quantised by
/// `quantisation`, rounded to the nearest, to `coefficients`.
void ForwardBlockDct(const float* samples, int stride, const std::uint16_t* quantisation,
                     std::int16_t* coefficients);
