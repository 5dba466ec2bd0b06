// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/jpeg_pixels.h"

#include <QColorSpace>
#include <cstring>
#include <vector>

#include "engine/canvas_memory.h"
#include "engine/jpeg_error_jump.h"

namespace {

// Warnings (damaged data that still decodes) are counted by the library; Qt's reader prints them,
// so such data is left to it. Counts warnings (negative levels) without printing; traces are
// ignored.
void CountWarning(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

// A 32-bit pixel is one native-endian word 0xAARRGGBB; the A forms set it to 0xFF.
constexpr J_COLOR_SPACE kRgb32Order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

constexpr int kIccMarker = JPEG_APP0 + 2;
constexpr unsigned kIccHeader = 14;  // "ICC_PROFILE\0", sequence number, count

// The profile as Qt's reader gathers it: the APP2 "ICC_PROFILE" segments' payloads, in file order.
QByteArray IccProfile(const jpeg_decompress_struct& info) {
  QByteArray profile;
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
    if (marker->marker == kIccMarker && marker->data_length > 128 + 4 + kIccHeader &&
        std::memcmp(marker->data, "ICC_PROFILE", 12) == 0) {
      profile.append(reinterpret_cast<const char*>(marker->data) + kIccHeader,
                     marker->data_length - kIccHeader);
    }
  }
  return profile;
}

// The JFIF resolution, as Qt's reader sets it (dots per inch or per centimetre; none otherwise).
void SetResolution(const jpeg_decompress_struct& info, QImage& image) {
  if (info.density_unit == 1) {
    image.setDotsPerMeterX(int(100. * info.X_density / 2.54));
    image.setDotsPerMeterY(int(100. * info.Y_density / 2.54));
  } else if (info.density_unit == 2) {
    image.setDotsPerMeterX(int(100. * info.X_density));
    image.setDotsPerMeterY(int(100. * info.Y_density));
  }
}

// The steps that call into the library, each returning false where it fails; kept apart from
// the objects with destructors, which must not live across the setjmp.
bool ReadHeader(jpeg_decompress_struct& info, JpegErrorJump& error, QByteArrayView jpeg,
                int denominator) {
  if (setjmp(error.jump) != 0) return false;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()),
               static_cast<unsigned long>(jpeg.size()));
  jpeg_save_markers(&info, kIccMarker, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (info.jpeg_color_space != JCS_YCbCr || info.num_components != 3) return false;
  info.out_color_space = kRgb32Order;
  // The DCT scaling: only the coefficients a smaller image needs are transformed.
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(denominator);
  return jpeg_start_decompress(&info) && info.err->num_warnings == 0;
}

bool ReadRows(jpeg_decompress_struct& info, JpegErrorJump& error, JSAMPROW* rows) {
  if (setjmp(error.jump) != 0) return false;
  while (info.output_scanline < info.output_height) {
    if (jpeg_read_scanlines(&info, rows + info.output_scanline,
                            info.output_height - info.output_scanline) == 0) {
      return false;
    }
  }
  jpeg_finish_decompress(&info);
  return info.err->num_warnings == 0;
}

QImage Decode(QByteArrayView jpeg, CanvasMemory* memory, int denominator) {
  jpeg_decompress_struct info{};
  JpegErrorJump error{};
  info.err = UseJpegErrorJump(error, CountWarning);
  jpeg_create_decompress(&info);
  QImage image;
  if (ReadHeader(info, error, jpeg, denominator)) {
    const QSize size(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    image = memory ? memory->Image(size, QImage::Format_RGB32) : QImage(size, QImage::Format_RGB32);
  }
  if (!image.isNull()) {
    // The saved segments go with the decode's memory when it finishes.
    SetResolution(info, image);
    const QByteArray icc = IccProfile(info);
    if (!icc.isEmpty()) image.setColorSpace(QColorSpace::fromIccProfile(icc));
    std::vector<JSAMPROW> rows(info.output_height);
    for (int y = 0; y < image.height(); ++y) rows[y] = image.scanLine(y);
    if (!ReadRows(info, error, rows.data())) image = QImage();
  }
  jpeg_destroy_decompress(&info);
  return image;
}

}  // namespace

QImage DecodeJpegPixels(QByteArrayView jpeg, CanvasMemory* memory) {
  return Decode(jpeg, memory, 1);
}

QImage DecodeJpegPixelsScaled(QByteArrayView jpeg, int denominator) {
  if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8) return {};
  return Decode(jpeg, nullptr, denominator);
}
