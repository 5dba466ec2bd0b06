// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/alpha_mask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The half-widths of the three box passes: as equal as they can be, adding up to the radius.
std::array<int, 3> HalfWidths(int radius) {
  // Radius 7 gives 3, 2, 2; radius 2 gives 1, 1, 0.
  const int base = radius / 3;
  const int rest = radius % 3;
  return {base + (rest > 0 ? 1 : 0), base + (rest > 1 ? 1 : 0), base};
}

// The mean of 2 * half + 1 values, rounded to nearest.
inline uchar Mean(quint32 sum, int half) {
  // Adding half the count before dividing rounds: a sum of 500 over 3 values gives 501 / 3 = 167.
  // A window full of 255 still gives 255, so the cast loses nothing.
  const quint32 count = 2 * static_cast<quint32>(half) + 1;
  return static_cast<uchar>((sum + count / 2) / count);
}

// One box pass along each row.
void BoxAcross(QImage& mask, int half, std::vector<uchar>& line) {
  const int width = mask.width();
  for (int y = 0; y < mask.height(); ++y) {
    uchar* row = mask.scanLine(y);
    // The row is overwritten from the left while the window still has to subtract the old values
    // there, hence the copy.
    line.assign(row, row + width);
    quint32 sum = 0;
    // The window of pixel 0 reaches only to the right. Mean still divides by the full count, which
    // is how pixels outside the mask count as clear.
    for (int x = 0; x <= half && x < width; ++x) sum += line[x];
    for (int x = 0; x < width; ++x) {
      row[x] = Mean(sum, half);
      // Slides the window on to x + 1: one value enters on the right, one leaves on the left.
      if (x + half + 1 < width) sum += line[x + half + 1];
      if (x - half >= 0) sum -= line[x - half];
    }
  }
}

// One box pass down each column, a whole row at a time.
void BoxDown(QImage& mask, int half, std::vector<quint32>& sums) {
  const QImage source = mask.copy();
  const int width = mask.width();
  const int height = mask.height();
  sums.assign(width, 0);
  const auto add = [&](int y, bool plus) {
    const uchar* row = source.constScanLine(y);
    for (int x = 0; x < width; ++x) sums[x] = plus ? sums[x] + row[x] : sums[x] - row[x];
  };
  for (int y = 0; y <= half && y < height; ++y) add(y, true);
  for (int y = 0; y < height; ++y) {
    uchar* row = mask.scanLine(y);
    for (int x = 0; x < width; ++x) row[x] = Mean(sums[x], half);
    if (y + half + 1 < height) add(y + half + 1, true);
    if (y - half >= 0) add(y - half, false);
  }
}

// Squared distances along one line of `count` values from the squared distances `f` (0 on a
// covered pixel, huge elsewhere): the lower envelope of parabolas (Felzenszwalb and Huttenlocher).
void DistanceAlong(const float* f, int count, float* out, std::vector<int>& sites,
                   std::vector<float>& bounds) {
  sites.assign(count, 0);
  bounds.assign(count + 1, 0);
  // Where the parabolas rooted at q and v cross; q is the larger, so the divisor is positive. With
  // both values 0, q = 6 and v = 2 meet at 32 / 8 = 4, halfway.
  const auto meet = [f](int q, int v) {
    return ((f[q] + float(q) * q) - (f[v] + float(v) * v)) / (2.0f * (q - v));
  };
  int k = 0;
  bounds[0] = -std::numeric_limits<float>::infinity();
  bounds[1] = std::numeric_limits<float>::infinity();
  for (int q = 1; q < count; ++q) {
    // Parabolas whose stretch would start at or after the crossing are hidden by the new one and
    // dropped. The first has no left bound, so it goes only by being overwritten never, and k
    // stays at 0 or above.
    float s = meet(q, sites[k]);
    while (k > 0 && s <= bounds[k]) s = meet(q, sites[--k]);
    sites[++k] = q;
    bounds[k] = s;
    bounds[k + 1] = std::numeric_limits<float>::infinity();
  }
  // Second sweep: q only rises, so k only moves forward and the line costs linear time.
  k = 0;
  for (int q = 0; q < count; ++q) {
    while (bounds[k + 1] < q) ++k;
    const float step = float(q - sites[k]);
    out[q] = step * step + f[sites[k]];
  }
}

}  // namespace

QImage GrownAlpha(const QImage& mask, double width) {
  // Written as a negation so that a NaN width also returns the mask unchanged.
  if (!(width > 0) || mask.isNull() || mask.format() != QImage::Format_Alpha8) return mask;
  const int w = mask.width();
  const int h = mask.height();
  // Finite on purpose: with infinity, two uncovered pixels would make meet subtract infinity from
  // infinity and yield NaN.
  constexpr float kFar = 1e20f;
  std::vector<float> field(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const uchar* row = mask.constScanLine(y);
    for (int x = 0; x < w; ++x) field[size_t(y) * w + x] = row[x] >= 128 ? 0.0f : kFar;
  }
  std::vector<int> sites;
  std::vector<float> bounds;
  std::vector<float> line(std::max(w, h));
  std::vector<float> out(std::max(w, h));
  // Columns first, so the field then holds squared vertical distances, to which the row pass adds
  // the horizontal part: 3 down and 4 across give 9 + 16 = 25, a distance of 5.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) line[y] = field[size_t(y) * w + x];
    DistanceAlong(line.data(), h, out.data(), sites, bounds);
    for (int y = 0; y < h; ++y) field[size_t(y) * w + x] = out[y];
  }
  QImage grown(mask.size(), QImage::Format_Alpha8);
  if (grown.isNull()) return mask;
  // For width 2 the edge is 2.5: distance 1 is fully covered, 2 gets half (128), 3 none.
  const float edge = static_cast<float>(width) + 0.5f;
  for (int y = 0; y < h; ++y) {
    float* row = field.data() + size_t(y) * w;
    DistanceAlong(row, w, out.data(), sites, bounds);
    const uchar* own = mask.constScanLine(y);
    uchar* target = grown.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const float cover = std::clamp(edge - std::sqrt(out[x]), 0.0f, 1.0f);
      target[x] = std::max(own[x], static_cast<uchar>(std::lround(cover * 255)));
    }
  }
  return grown;
}

void BlurAlpha(QImage& mask, int radius) {
  if (radius <= 0 || mask.isNull() || mask.format() != QImage::Format_Alpha8) return;
  std::vector<uchar> line;
  std::vector<quint32> sums;
  for (const int half : HalfWidths(radius)) {
    // A half-width of 0 would average each pixel with itself alone, so that pass is skipped.
    if (half > 0) BoxAcross(mask, half, line);
  }
  for (const int half : HalfWidths(radius)) {
    if (half > 0) BoxDown(mask, half, sums);
  }
}
