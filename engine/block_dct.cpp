// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/block_dct.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Matrix = std::array<std::array<float, 8>, 8>;

// The orthonormal basis: by_frequency[u][x] = c(u) / 2 · cos((2x + 1) u π / 16), c(0) = 1 / √2,
// and the same transposed (by_place[x][u]), so that every product runs along a row.
struct Basis {
  Matrix by_frequency{};
  Matrix by_place{};
};

Basis MakeBasis() {
  Basis basis;
  for (int u = 0; u < 8; ++u) {
    const double scale = u == 0 ? std::sqrt(0.125) : 0.5;
    for (int x = 0; x < 8; ++x) {
      const auto value =
          static_cast<float>(scale * std::cos((2 * x + 1) * u * std::numbers::pi / 16));
      basis.by_frequency[u][x] = value;
      basis.by_place[x][u] = value;
    }
  }
  return basis;
}

const Basis& TheBasis() {
  static const Basis basis = MakeBasis();
  return basis;
}

}  // namespace

// Both transforms are two 8 × 8 matrix products, written with the innermost loop along a row so
// that the compiler keeps eight lanes busy.

void InverseBlockDct(const std::int16_t* coefficients, const std::uint16_t* quantisation,
                     float* samples, int stride) {
  const Basis& basis = TheBasis();
  float rows[8][8] = {};  // each row of coefficients transformed along x
  for (int v = 0; v < 8; ++v) {
    for (int u = 0; u < 8; ++u) {
      const int at = v * 8 + u;
      if (coefficients[at] == 0) continue;
      const float value = static_cast<float>(coefficients[at] * quantisation[at]);
      for (int x = 0; x < 8; ++x) rows[v][x] += value * basis.by_frequency[u][x];
    }
  }
  for (int y = 0; y < 8; ++y) {
    float line[8] = {128, 128, 128, 128, 128, 128, 128, 128};
    for (int v = 0; v < 8; ++v) {
      const float weight = basis.by_place[y][v];
      for (int x = 0; x < 8; ++x) line[x] += weight * rows[v][x];
    }
    for (int x = 0; x < 8; ++x) samples[y * stride + x] = std::clamp(line[x], 0.0f, 255.0f);
  }
}

void ForwardBlockDct(const float* samples, int stride, const std::uint16_t* quantisation,
                     std::int16_t* coefficients) {
  const Basis& basis = TheBasis();
  float rows[8][8] = {};  // each row of samples transformed along x
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const float value = samples[y * stride + x] - 128;
      for (int u = 0; u < 8; ++u) rows[y][u] += value * basis.by_place[x][u];
    }
  }
  constexpr float kLimit = std::numeric_limits<std::int16_t>::max();
  for (int v = 0; v < 8; ++v) {
    float line[8] = {};
    for (int y = 0; y < 8; ++y) {
      const float weight = basis.by_frequency[v][y];
      for (int u = 0; u < 8; ++u) line[u] += weight * rows[y][u];
    }
    for (int u = 0; u < 8; ++u) {
      const int at = v * 8 + u;
      const float scaled =
          std::clamp(line[u] / static_cast<float>(quantisation[at]), -kLimit, kLimit);
      // Halves round away from zero, as std::round, without its library call.
      coefficients[at] = static_cast<std::int16_t>(scaled + (scaled < 0 ? -0.5f : 0.5f));
    }
  }
}
