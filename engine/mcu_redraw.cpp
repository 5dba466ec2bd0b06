// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/mcu_redraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/block_dct.h"
#include "engine/jpeg_coefficients.h"

namespace {

// One component's samples over a rectangle of its sample grid.
struct Plane {
  int x = 0;  ///< the first sample's place in the component
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<float> samples;

  float& At(int sx, int sy) { return samples[static_cast<std::size_t>(sy - y) * width + sx - x]; }
};

// Two taps along one axis: the sample under a pixel and its weight, and its nearer neighbour.
struct Taps {
  int near = 0;
  int far = 0;
  float near_weight = 1;
};

// Chroma sampled at half the rate is interpolated (three quarters of the sample under the pixel,
// a quarter of the neighbour on the pixel's side), as libjpeg's fancy upsampling does; other
// rates repeat the sample. Neighbours beyond the image repeat the edge.
Taps TapsAt(int pixel, int step, int last) {
  const int sample = pixel / step;
  if (step != 2) return {sample, sample, 1};
  const int neighbour = std::clamp(pixel % 2 == 0 ? sample - 1 : sample + 1, 0, last);
  return {sample, neighbour, 0.75f};
}

// Decodes the component's blocks under `region` and one block around where there are some.
Plane DecodePlane(const JpegCoefficients& coefficients, int component, QRect region) {
  const JpegComponentGrid& grid = coefficients.Grid(component);
  const int first_x = std::max(0, region.x() / grid.step_x / 8 - 1);
  const int first_y = std::max(0, region.y() / grid.step_y / 8 - 1);
  const int end_x =
      std::min(grid.blocks_across, (region.x() + region.width()) / grid.step_x / 8 + 1);
  const int end_y =
      std::min(grid.blocks_down, (region.y() + region.height()) / grid.step_y / 8 + 1);
  Plane plane;
  plane.x = first_x * 8;
  plane.y = first_y * 8;
  plane.width = (end_x - first_x) * 8;
  plane.height = (end_y - first_y) * 8;
  plane.samples.resize(static_cast<std::size_t>(plane.width) * plane.height);
  const std::uint16_t* quantisation = coefficients.Quantisation(component);
  for (int row = first_y; row < end_y; ++row) {
    for (int column = first_x; column < end_x; ++column) {
      InverseBlockDct(coefficients.Block(component, row, column), quantisation,
                      &plane.At(column * 8, row * 8), plane.width);
    }
  }
  return plane;
}

// The component at the pixels of one area, upsampled from the plane: the taps of each column and
// row are found once, already within the plane and the image.
class Upsampler {
 public:
  Upsampler(const Plane& plane, const JpegComponentGrid& grid, QRect area) : plane_(plane) {
    const int last_x = std::min(grid.samples_across, plane.x + plane.width) - 1;
    const int last_y = std::min(grid.samples_down, plane.y + plane.height) - 1;
    for (int px = area.left(); px <= area.right(); ++px) {
      columns_.push_back(Local(TapsAt(px, grid.step_x, last_x), plane.x, last_x));
    }
    for (int py = area.top(); py <= area.bottom(); ++py) {
      rows_.push_back(Local(TapsAt(py, grid.step_y, last_y), plane.y, last_y));
    }
  }

  /// Writes row `y` of the area (counted from its top) to `out`.
  void Row(int y, float* out) const {
    const Taps& row = rows_[y];
    const float* near = &plane_.samples[static_cast<std::size_t>(row.near) * plane_.width];
    const float* far = &plane_.samples[static_cast<std::size_t>(row.far) * plane_.width];
    const float near_weight = row.near_weight;
    for (std::size_t x = 0; x < columns_.size(); ++x) {
      const Taps& column = columns_[x];
      const float top =
          column.near_weight * near[column.near] + (1 - column.near_weight) * near[column.far];
      const float bottom =
          column.near_weight * far[column.near] + (1 - column.near_weight) * far[column.far];
      out[x] = near_weight * top + (1 - near_weight) * bottom;
    }
  }

 private:
  static Taps Local(Taps taps, int first, int last) {
    taps.near = std::clamp(taps.near, first, last) - first;
    taps.far = std::clamp(taps.far, first, last) - first;
    return taps;
  }

  const Plane& plane_;
  std::vector<Taps> columns_;
  std::vector<Taps> rows_;
};

// Rounded to the nearest and clamped to 0..255, without a library call.
int Byte(float value) { return static_cast<int>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

// The region's pixels within the image, decoded.
QImage DecodeRegion(const JpegCoefficients& coefficients, QRect region, QRect inside) {
  const int count = coefficients.ComponentCount();
  std::vector<Plane> planes;
  for (int c = 0; c < count; ++c) planes.push_back(DecodePlane(coefficients, c, region));
  std::vector<Upsampler> components;
  for (int c = 0; c < count; ++c) components.emplace_back(planes[c], coefficients.Grid(c), inside);
  std::vector<float> rows(static_cast<std::size_t>(inside.width()) * count);
  float* luma = rows.data();
  float* cb = luma + inside.width();
  float* cr = cb + inside.width();
  QImage pixels(inside.size(), QImage::Format_RGB32);
  for (int y = 0; y < inside.height(); ++y) {
    for (int c = 0; c < count; ++c) components[c].Row(y, luma + c * inside.width());
    auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    if (count == 1) {
      for (int x = 0; x < inside.width(); ++x) {
        const int grey = Byte(luma[x]);
        line[x] = qRgb(grey, grey, grey);
      }
      continue;
    }
    for (int x = 0; x < inside.width(); ++x) {
      const float blue = cb[x] - 128;
      const float red = cr[x] - 128;
      line[x] =
          qRgb(Byte(luma[x] + 1.402f * red), Byte(luma[x] - 0.344136f * blue - 0.714136f * red),
               Byte(luma[x] + 1.772f * blue));
    }
  }
  return pixels;
}

// Codes the drawn pixels into the region's blocks; the pixels of the region beyond the image
// repeat its edge, as an encoder fills a partial MCU.
void EncodeRegion(JpegCoefficients& coefficients, QRect region, QPoint offset,
                  const QImage& pixels) {
  const int count = coefficients.ComponentCount();
  const std::size_t size = static_cast<std::size_t>(region.width()) * region.height();
  std::vector<std::vector<float>> full(count, std::vector<float>(size));
  for (int y = 0; y < region.height(); ++y) {
    const int source_y = std::clamp(region.y() + y - offset.y(), 0, pixels.height() - 1);
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(source_y));
    for (int x = 0; x < region.width(); ++x) {
      const int source_x = std::clamp(region.x() + x - offset.x(), 0, pixels.width() - 1);
      const QRgb rgb = line[source_x];
      const float r = qRed(rgb), g = qGreen(rgb), b = qBlue(rgb);
      const std::size_t at = static_cast<std::size_t>(y) * region.width() + x;
      full[0][at] = 0.299f * r + 0.587f * g + 0.114f * b;
      if (count == 1) continue;
      full[1][at] = -0.168736f * r - 0.331264f * g + 0.5f * b + 128;
      full[2][at] = 0.5f * r - 0.418688f * g - 0.081312f * b + 128;
    }
  }
  for (int c = 0; c < count; ++c) {
    const JpegComponentGrid& grid = coefficients.Grid(c);
    // Each sample is the mean of the pixels it covers.
    const int width = region.width() / grid.step_x;
    const int height = region.height() / grid.step_y;
    std::vector<float> samples(static_cast<std::size_t>(width) * height);
    const float share = 1.0f / static_cast<float>(grid.step_x * grid.step_y);
    for (int sy = 0; sy < height; ++sy) {
      for (int sx = 0; sx < width; ++sx) {
        float sum = 0;
        for (int dy = 0; dy < grid.step_y; ++dy) {
          const float* row =
              &full[c][static_cast<std::size_t>(sy * grid.step_y + dy) * region.width()];
          for (int dx = 0; dx < grid.step_x; ++dx) sum += row[sx * grid.step_x + dx];
        }
        samples[static_cast<std::size_t>(sy) * width + sx] = sum * share;
      }
    }
    const int first_row = region.y() / grid.step_y / 8;
    const int first_column = region.x() / grid.step_x / 8;
    const std::uint16_t* quantisation = coefficients.Quantisation(c);
    for (int by = 0; by < height / 8; ++by) {
      for (int bx = 0; bx < width / 8; ++bx) {
        ForwardBlockDct(&samples[static_cast<std::size_t>(by * 8) * width + bx * 8], width,
                        quantisation, coefficients.Block(c, first_row + by, first_column + bx));
      }
    }
  }
}

}  // namespace

QVector<QRect> McuRegions(const JpegCoefficients& coefficients, const QVector<QRect>& areas) {
  const int mcu_width = coefficients.McuWidth();
  const int mcu_height = coefficients.McuHeight();
  const QRect image(QPoint(0, 0), coefficients.Size());
  QVector<QRect> regions;
  for (const QRect& area : areas) {
    const QRect inside = area.normalized() & image;
    if (inside.isEmpty()) continue;
    const int left = inside.x() / mcu_width * mcu_width;
    const int top = inside.y() / mcu_height * mcu_height;
    const int right = (inside.x() + inside.width() + mcu_width - 1) / mcu_width * mcu_width;
    const int bottom = (inside.y() + inside.height() + mcu_height - 1) / mcu_height * mcu_height;
    regions.append(QRect(left, top, right - left, bottom - top));
  }
  // Overlapping regions become one, until none overlaps: a block is coded once.
  for (bool merged = true; merged;) {
    merged = false;
    for (qsizetype i = 0; i < regions.size() && !merged; ++i) {
      for (qsizetype j = i + 1; j < regions.size(); ++j) {
        if (!regions[i].intersects(regions[j])) continue;
        regions[i] = regions[i].united(regions[j]);
        regions.removeAt(j);
        merged = true;
        break;
      }
    }
  }
  return regions;
}

double McuShare(const JpegCoefficients& coefficients, const QVector<QRect>& regions) {
  const double mcu_area = static_cast<double>(coefficients.McuWidth()) * coefficients.McuHeight();
  const double all = static_cast<double>(coefficients.McusAcross()) * coefficients.McusDown();
  double covered = 0;
  for (const QRect& region : regions) covered += region.width() * region.height() / mcu_area;
  return all > 0 ? covered / all : 0;
}

void RedrawMcuRegions(JpegCoefficients& coefficients, const QVector<QRect>& regions,
                      const RegionDraw& draw) {
  const QRect image(QPoint(0, 0), coefficients.Size());
  for (const QRect& region : regions) {
    const QRect inside = region & image;
    if (inside.isEmpty()) continue;
    QImage pixels = DecodeRegion(coefficients, region, inside);
    draw(pixels, inside.topLeft());
    EncodeRegion(coefficients, region, inside.topLeft(), pixels);
  }
}
