// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/block_dct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The orthonormal basis: kBasis[u][x] = c(u) / 2 · cos((2x + 1) u π / 16), c(0) = 1 / √2.
using Basis = std::array<std::array<float, 8>, 8>;

Basis MakeBasis() {
  Basis basis{};
  for (int u = 0; u < 8; ++u) {
    const double scale = u == 0 ? std::sqrt(0.125) : 0.5;
    for (int x = 0; x < 8; ++x) {
      basis[u][x] = static_cast<float>(scale * std::cos((2 * x + 1) * u * std::numbers::pi / 16));
    }
  }
  return basis;
}

const Basis& TheBasis() {
  static const Basis basis = MakeBasis();
  return basis;
}

}  // namespace

void InverseBlockDct(const std::int16_t* coefficients, const std::uint16_t* quantisation,
                     float* samples, int stride) {
  const Basis& basis = TheBasis();
  float rows[64];  // each row of coefficients transformed along x
  for (int v = 0; v < 8; ++v) {
    for (int x = 0; x < 8; ++x) {
      float sum = 0;
      for (int u = 0; u < 8; ++u) {
        const int at = v * 8 + u;
        sum += basis[u][x] * static_cast<float>(coefficients[at] * quantisation[at]);
      }
      rows[v * 8 + x] = sum;
    }
  }
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      float sum = 128;
      for (int v = 0; v < 8; ++v) sum += basis[v][y] * rows[v * 8 + x];
      samples[y * stride + x] = std::clamp(sum, 0.0f, 255.0f);
    }
  }
}

void ForwardBlockDct(const float* samples, int stride, const std::uint16_t* quantisation,
                     std::int16_t* coefficients) {
  const Basis& basis = TheBasis();
  float rows[64];  // each row of samples transformed along x
  for (int y = 0; y < 8; ++y) {
    for (int u = 0; u < 8; ++u) {
      float sum = 0;
      for (int x = 0; x < 8; ++x) sum += basis[u][x] * (samples[y * stride + x] - 128);
      rows[y * 8 + u] = sum;
    }
  }
  constexpr float kLimit = std::numeric_limits<std::int16_t>::max();
  for (int v = 0; v < 8; ++v) {
    for (int u = 0; u < 8; ++u) {
      float sum = 0;
      for (int y = 0; y < 8; ++y) sum += basis[v][y] * rows[y * 8 + u];
      const int at = v * 8 + u;
      const float quantised = std::round(sum / static_cast<float>(quantisation[at]));
      coefficients[at] = static_cast<std::int16_t>(std::clamp(quantised, -kLimit, kLimit));
    }
  }
}
