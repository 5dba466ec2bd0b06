// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/jpeg_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "engine/jpeg_error_jump.h"
#include "engine/large_memory.h"

// After jpeglib.h (from jpeg_error_jump.h), which it needs.
#include <jerror.h>

namespace {

// A 32-bit pixel is one native-endian word 0xAARRGGBB; the X forms ignore its top byte.
constexpr J_COLOR_SPACE kRgb32Order = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// The luma sampling factors of a subsampling; chroma is sampled once per luma block group.
struct LumaFactors {
  int h = 1;
  int v = 1;
};

LumaFactors FactorsOf(ChromaSubsampling subsampling) {
  switch (subsampling) {
    case ChromaSubsampling::k444:
      return {1, 1};
    case ChromaSubsampling::k422:
      return {2, 1};
    case ChromaSubsampling::k420:
      return {2, 2};
    case ChromaSubsampling::k440:
      return {1, 2};
    case ChromaSubsampling::k411:
      return {4, 1};
  }
  return {2, 2};
}

// The most a coded image can take: each MCU's blocks at their worst (as libjpeg-turbo's own
// bound), the tables and headers, and the segments carried. Zero when it would not fit.
unsigned long Capacity(const QImage& image, LumaFactors factors,
                       const QVector<JpegMarkerSegment>& segments) {
  const auto pad = [](qint64 value, int step) { return (value + step - 1) / step * step; };
  const qint64 chroma_bytes = 4 / (factors.h * factors.v);
  qint64 capacity =
      pad(image.width(), 8 * factors.h) * pad(image.height(), 8 * factors.v) * (2 + chroma_bytes) +
      2048;
  for (const JpegMarkerSegment& segment : segments) capacity += 4 + segment.payload.size();
  if (capacity > std::numeric_limits<qsizetype>::max() / 2) return 0;
  return static_cast<unsigned long>(capacity);
}

// The library's calls, kept apart from the objects with destructors, which must not live across
// the setjmp. False when the library failed.
bool Compress(jpeg_compress_struct& info, JpegErrorJump& error, const QImage& pixels,
              const JpegWriteSettings& settings, JSAMPROW* rows, unsigned char** out,
              unsigned long* size) {
  if (setjmp(error.jump) != 0) return false;
  jpeg_mem_dest(&info, out, size);
  info.image_width = static_cast<JDIMENSION>(pixels.width());
  info.image_height = static_cast<JDIMENSION>(pixels.height());
  info.input_components = 4;
  info.in_color_space = kRgb32Order;
  jpeg_set_defaults(&info);
  const int quality = std::clamp(settings.quality, 1, 100);
  jpeg_set_quality(&info, quality, TRUE);
  // The fast integer transform below 96, as libjpeg-turbo's TurboJPEG API chooses it: at those
  // qualities its error is below the quantisation's.
  info.dct_method = quality >= 96 ? JDCT_ISLOW : JDCT_IFAST;
  const LumaFactors factors = FactorsOf(settings.subsampling);
  info.comp_info[0].h_samp_factor = factors.h;
  info.comp_info[0].v_samp_factor = factors.v;
  for (int i = 1; i < 3; ++i) {
    info.comp_info[i].h_samp_factor = 1;
    info.comp_info[i].v_samp_factor = 1;
  }
  info.write_JFIF_header = TRUE;
  info.density_unit = static_cast<UINT8>(settings.density.unit);
  info.X_density = static_cast<UINT16>(std::clamp<long>(std::lround(settings.density.x), 1, 65535));
  info.Y_density = static_cast<UINT16>(std::clamp<long>(std::lround(settings.density.y), 1, 65535));
  jpeg_start_compress(&info, TRUE);
  for (const JpegMarkerSegment& segment : settings.segments) {
    jpeg_write_marker(&info, segment.marker,
                      reinterpret_cast<const JOCTET*>(segment.payload.constData()),
                      static_cast<unsigned>(segment.payload.size()));
  }
  while (info.next_scanline < info.image_height) {
    jpeg_write_scanlines(&info, rows + info.next_scanline, info.image_height - info.next_scanline);
  }
  jpeg_finish_compress(&info);
  return true;
}

Failure Reason(jpeg_compress_struct& info) {
  char message[JMSG_LENGTH_MAX] = {};
  (*info.err->format_message)(reinterpret_cast<j_common_ptr>(&info), message);
  const bool memory = info.err->msg_code == JERR_OUT_OF_MEMORY;
  return {memory ? FailureKind::kOutOfMemory : FailureKind::kNotEncoded, memory ? ENOMEM : 0,
          QString::fromLocal8Bit(message)};
}

}  // namespace

Result<QByteArray> WriteJpeg(const QImage& opaque, const JpegWriteSettings& settings,
                             ScratchMemory* scratch) {
  QImage pixels = opaque;
  if (pixels.format() != QImage::Format_RGB32 &&
      pixels.format() != QImage::Format_ARGB32_Premultiplied &&
      pixels.format() != QImage::Format_ARGB32) {
    pixels = pixels.convertToFormat(QImage::Format_RGB32);
  }
  // Written into a buffer sized for the worst case: the library would start small and copy into
  // ever larger buffers. Only the written part is ever touched. With a scratch buffer the bytes
  // are copied out of it (its pages faulted in once for a whole batch); without, they are
  // written straight into the bytes returned and the rest is given back.
  const unsigned long capacity =
      Capacity(pixels, FactorsOf(settings.subsampling), settings.segments);
  if (capacity == 0) {
    return Failure{FailureKind::kTooLarge, 0, QStringLiteral("too large to encode as JPEG")};
  }
  QByteArray jpeg;
  unsigned char* const buffer = scratch ? scratch->Bytes(capacity) : nullptr;
  unsigned char* out = buffer;
  if (!out) {
    jpeg = QByteArray(static_cast<qsizetype>(capacity), Qt::Uninitialized);
    out = reinterpret_cast<unsigned char*>(jpeg.data());
  }
  unsigned char* const given = out;
  unsigned long size = capacity;
  std::vector<JSAMPROW> rows(static_cast<std::size_t>(pixels.height()));
  for (int y = 0; y < pixels.height(); ++y) {
    // The library only reads the rows it is given.
    rows[y] = const_cast<JSAMPROW>(pixels.constScanLine(y));
  }
  jpeg_compress_struct info{};
  JpegErrorJump jump{};
  info.err = UseJpegErrorJump(jump);
  jpeg_create_compress(&info);
  const bool done = Compress(info, jump, pixels, settings, rows.data(), &out, &size);
  std::optional<Failure> failure;
  if (!done) failure = Reason(info);
  jpeg_destroy_compress(&info);
  if (failure) return *failure;
  if (out != given) {
    // The bound was passed after all: the library moved the data into memory of its own.
    QByteArray moved(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return moved;
  }
  if (jpeg.isNull()) {
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  }
  jpeg.resize(static_cast<qsizetype>(size));
  jpeg.squeeze();
  return jpeg;
}
