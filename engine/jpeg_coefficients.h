// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QVector>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/jpeg_segments.h"
#include "engine/lossless_fallback.h"

/// One component's place in the block grid of a JPEG.
struct JpegComponentGrid {
  int h = 1;  ///< sampling factors
  int v = 1;
  int step_x = 1;  ///< pixels per sample: the largest factor over this one's
  int step_y = 1;
  int blocks_across = 0;  ///< blocks held, whole MCUs (so past the image at its edges)
  int blocks_down = 0;
  int samples_across = 0;  ///< samples that lie in the image
  int samples_down = 0;
};

class JpegCoefficients;

/// The coefficients of a JPEG, or why they cannot be used.
struct JpegCoefficientsRead {
  std::unique_ptr<JpegCoefficients> coefficients;
  LosslessFallback fallback = LosslessFallback::kNone;
};

/// The quantised DCT coefficients of a JPEG, read once without decoding a pixel, with its
/// tables, coding and marker segments; they can be changed block by block and written again in
/// the same coding. Only 8-bit YCbCr and greyscale JPEGs are read. One thread at a time.
class JpegCoefficients {
 public:
  ~JpegCoefficients();
  JpegCoefficients(const JpegCoefficients&) = delete;
  JpegCoefficients& operator=(const JpegCoefficients&) = delete;

  /// Reads `jpeg` whole during the call. A read with warnings, more than `scan_limit` scans or a
  /// coding other than the above gives no coefficients and the reason.
  static JpegCoefficientsRead Read(QByteArrayView jpeg, int scan_limit = 1000);

  QSize Size() const;
  int ComponentCount() const;
  const JpegComponentGrid& Grid(int component) const;
  int McuWidth() const;  ///< in pixels
  int McuHeight() const;
  int McusAcross() const;
  int McusDown() const;
  bool Progressive() const;
  int RestartInterval() const;
  /// The component's quantisation table, in natural (row by row) order.
  const std::uint16_t* Quantisation(int component) const;
  /// The 64 coefficients of one block in natural order; rows and columns within Grid().
  std::int16_t* Block(int component, int row, int column);
  const std::int16_t* Block(int component, int row, int column) const;
  /// The APPn and comment segments of the input, in file order.
  QVector<JpegMarkerSegment> Segments() const;

  /// Writes the coefficients with the input's tables, sampling and restart interval: a
  /// progressive input progressive (libjpeg's simple progression), a baseline one with optimised
  /// Huffman tables, arithmetic coding kept. `segments` follow the JFIF header, which is written
  /// when the input had one. None when the library fails.
  std::optional<QByteArray> Write(const QVector<JpegMarkerSegment>& segments) const;

 private:
  struct State;
  explicit JpegCoefficients(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
