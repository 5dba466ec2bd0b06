// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

// jpeglib.h needs the declarations of stdio.h before it.
#include <jpeglib.h>

#include "engine/jpeg_segments.h"

// Small JPEGs made with libjpeg as cameras write them (a chosen sampling, a JFIF density, their
// own segments), and what a JPEG's head holds, read back raw.

struct JpegFixture {
  int width = 48;
  int height = 32;
  int luma_h = 2;  // luma sampling factors; chroma is sampled 1 × 1
  int luma_v = 2;
  int density_unit = 0;  // JFIF: 0 none, 1 per inch, 2 per cm
  int x_density = 1;
  int y_density = 1;
  QVector<JpegMarkerSegment> segments;  // written after the JFIF header, in order
  QImage picture;  // the pixels (32-bit) to code; null: a pattern of the fixture's size
  J_COLOR_SPACE colours = JCS_RGB;  // JCS_RGB (coded YCbCr), JCS_GRAYSCALE or JCS_CMYK
  int quality = 90;
  bool wide_tables = false;  // quantisation tables of 16-bit values where the quality needs them
  bool progressive = false;
  int restart_interval = 0;  // in MCUs
  // More than 0: a progressive coding of this many scans at least, each colour's AC coefficients
  // sent one by one (up to 64 per component) and then refined bit by bit.
  int scans = 0;
};

// A progressive scan script of at least `count` scans (far more than an encoder writes).
inline std::vector<jpeg_scan_info> ManyScans(int components, int count) {
  std::vector<jpeg_scan_info> scans;
  jpeg_scan_info dc{};
  dc.comps_in_scan = components;
  for (int c = 0; c < components; ++c) dc.component_index[c] = c;
  // One scan per coefficient and component: the first pass at half precision (Al 1), the
  // refinement (Ah 1) only as far as `count` needs.
  const auto add_ac_scans = [&](int ah, int al, int up_to) {
    for (int c = 0; c < components && static_cast<int>(scans.size()) < up_to; ++c) {
      for (int k = 1; k < 64; ++k) {
        jpeg_scan_info ac{};
        ac.comps_in_scan = 1;
        ac.component_index[0] = c;
        ac.Ss = k;
        ac.Se = k;
        ac.Ah = ah;
        ac.Al = al;
        scans.push_back(ac);
      }
    }
  };
  dc.Al = 1;
  scans.push_back(dc);
  add_ac_scans(0, 1, std::numeric_limits<int>::max());
  dc.Ah = 1;
  dc.Al = 0;
  scans.push_back(dc);
  add_ac_scans(1, 0, count);
  return scans;
}

inline QByteArray MakeJpeg(const JpegFixture& fixture) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  const bool pictured = !fixture.picture.isNull();
  const int width = pictured ? fixture.picture.width() : fixture.width;
  const int height = pictured ? fixture.picture.height() : fixture.height;
  const int components = fixture.colours == JCS_CMYK ? 4 : fixture.colours == JCS_GRAYSCALE ? 1 : 3;
  error.emit_message = [](j_common_ptr, int) {};  // the coarse tables' caution is expected
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = fixture.colours;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, fixture.quality, fixture.wide_tables ? FALSE : TRUE);
  info.comp_info[0].h_samp_factor = fixture.luma_h;
  info.comp_info[0].v_samp_factor = fixture.luma_v;
  info.restart_interval = static_cast<unsigned>(fixture.restart_interval);
  if (fixture.progressive) jpeg_simple_progression(&info);
  std::vector<jpeg_scan_info> scans;
  if (fixture.scans > 0) {
    scans = ManyScans(components, fixture.scans);
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
  }
  info.density_unit = static_cast<UINT8>(fixture.density_unit);
  info.X_density = static_cast<UINT16>(fixture.x_density);
  info.Y_density = static_cast<UINT16>(fixture.y_density);
  jpeg_start_compress(&info, TRUE);
  for (const JpegMarkerSegment& segment : fixture.segments) {
    jpeg_write_marker(&info, segment.marker,
                      reinterpret_cast<const JOCTET*>(segment.payload.constData()),
                      static_cast<unsigned>(segment.payload.size()));
  }
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    for (int x = 0; x < width; ++x) {
      int channels[] = {x * 5, y * 7, 120 + (x ^ y), 0};
      if (pictured) {
        const QRgb pixel = fixture.picture.pixel(x, y);
        channels[0] = qRed(pixel);
        channels[1] = qGreen(pixel);
        channels[2] = qBlue(pixel);
      }
      if (components == 1)
        channels[0] = qGray(channels[0] & 255, channels[1] & 255, channels[2] & 255);
      for (int c = 0; c < components; ++c) {
        row[x * components + c] = static_cast<JSAMPLE>(channels[c]);
      }
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  QByteArray jpeg(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  std::free(out);
  return jpeg;
}

// Every APPn and comment segment before the first scan, in order, as the file holds it.
inline QVector<JpegMarkerSegment> MarkerSegments(const QByteArray& jpeg) {
  QVector<JpegMarkerSegment> segments;
  const auto* bytes = reinterpret_cast<const uchar*>(jpeg.constData());
  qsizetype at = 2;
  while (at + 4 <= jpeg.size() && bytes[at] == 0xFF && bytes[at + 1] != 0xDA) {
    const int marker = bytes[at + 1];
    const qsizetype size = 2 + (bytes[at + 2] << 8 | bytes[at + 3]);
    if ((marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE) {
      segments.append({marker, jpeg.mid(at + 4, size - 4)});
    }
    at += size;
  }
  return segments;
}

// The segments whose payload starts with `signature` (all of a marker's when empty).
inline QVector<JpegMarkerSegment> SegmentsOf(const QByteArray& jpeg, int marker,
                                             const QByteArray& signature = {}) {
  QVector<JpegMarkerSegment> found;
  for (const JpegMarkerSegment& segment : MarkerSegments(jpeg)) {
    if (segment.marker == marker && segment.payload.startsWith(signature)) found.append(segment);
  }
  return found;
}

// The JFIF density as "unit x y"; empty without a JFIF header.
inline QString JfifDensity(const QByteArray& jpeg) {
  const QVector<JpegMarkerSegment> jfif = SegmentsOf(jpeg, 0xE0, QByteArray("JFIF\0", 5));
  if (jfif.isEmpty() || jfif[0].payload.size() < 12) return {};
  const auto byte = [&](int at) { return static_cast<uchar>(jfif[0].payload[at]); };
  return QStringLiteral("%1 %2 %3")
      .arg(byte(7))
      .arg(byte(8) << 8 | byte(9))
      .arg(byte(10) << 8 | byte(11));
}

// The sampling factors of luma and of the two chroma components, as "2x1 1x1 1x1".
inline QString SamplingFactors(const QByteArray& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
               static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  QStringList factors;
  for (int i = 0; i < info.num_components; ++i) {
    factors << QStringLiteral("%1x%2")
                   .arg(info.comp_info[i].h_samp_factor)
                   .arg(info.comp_info[i].v_samp_factor);
  }
  jpeg_destroy_decompress(&info);
  return factors.join(QLatin1Char(' '));
}
