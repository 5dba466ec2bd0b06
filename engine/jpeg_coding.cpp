// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/jpeg_coding.h"

#include <QByteArray>
#include <cstdlib>
#include <limits>

#include "engine/jpeg_error_jump.h"
#include "engine/jpeg_quality.h"

namespace {

void Silence(j_common_ptr /*info*/, int /*level*/) {}

// Distance of a file's table from the table libjpeg makes for `quality`.
long TableDistance(const JQUANT_TBL* file_table, const JQUANT_TBL* made) {
  long distance = 0;
  for (int i = 0; i < DCTSIZE2; ++i) {
    distance += std::labs(static_cast<long>(file_table->quantval[i]) - made->quantval[i]);
  }
  return distance;
}

// The quality whose standard tables (libjpeg's own, scaled by jpeg_set_quality) come closest to
// the file's: exact for files that libjpeg wrote, a fair estimate for others.
int EstimateQuality(JQUANT_TBL* const* file_tables) {
  jpeg_compress_struct maker{};
  JpegErrorJump error{};
  maker.err = UseJpegErrorJump(error);
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_compress(&maker);
    return kRenderJpegQuality;
  }
  jpeg_create_compress(&maker);
  int best = kRenderJpegQuality;
  long best_distance = std::numeric_limits<long>::max();
  for (int quality = 1; quality <= 100; ++quality) {
    jpeg_set_quality(&maker, quality, TRUE);
    long distance = 0;
    for (int table = 0; table < 2; ++table) {
      if (file_tables[table] && maker.quant_tbl_ptrs[table]) {
        distance += TableDistance(file_tables[table], maker.quant_tbl_ptrs[table]);
      }
    }
    if (distance < best_distance) {
      best_distance = distance;
      best = quality;
    }
  }
  jpeg_destroy_compress(&maker);
  return best;
}

// The subsampling the sampling factors make: luma's factors over the chroma's, which must be
// alike. Greyscale counts as 4:4:4 (a colour output of it loses nothing), and any other layout
// as 4:2:0.
ChromaSubsampling SubsamplingOf(const jpeg_decompress_struct& reader) {
  if (reader.num_components < 3) return ChromaSubsampling::k444;
  const jpeg_component_info* info = reader.comp_info;
  if (info[1].h_samp_factor != info[2].h_samp_factor ||
      info[1].v_samp_factor != info[2].v_samp_factor ||
      info[0].h_samp_factor % info[1].h_samp_factor != 0 ||
      info[0].v_samp_factor % info[1].v_samp_factor != 0) {
    return ChromaSubsampling::k420;
  }
  const int h = info[0].h_samp_factor / info[1].h_samp_factor;
  const int v = info[0].v_samp_factor / info[1].v_samp_factor;
  if (h == 1 && v == 1) return ChromaSubsampling::k444;
  if (h == 2 && v == 1) return ChromaSubsampling::k422;
  if (h == 1 && v == 2) return ChromaSubsampling::k440;
  if (h == 4 && v == 1) return ChromaSubsampling::k411;
  return ChromaSubsampling::k420;
}

}  // namespace

std::optional<JpegCoding> ReadJpegCoding(const QByteArray& encoded) {
  if (!encoded.startsWith("\xFF\xD8")) return std::nullopt;
  jpeg_decompress_struct reader{};
  JpegErrorJump error{};
  reader.err = UseJpegErrorJump(error, Silence);
  if (setjmp(error.jump) != 0) {
    jpeg_destroy_decompress(&reader);
    return std::nullopt;
  }
  jpeg_create_decompress(&reader);
  jpeg_mem_src(&reader, reinterpret_cast<const unsigned char*>(encoded.constData()),
               static_cast<unsigned long>(encoded.size()));
  jpeg_read_header(&reader, TRUE);
  JpegCoding coding;
  coding.quality = EstimateQuality(reader.quant_tbl_ptrs);
  coding.subsampling = SubsamplingOf(reader);
  jpeg_destroy_decompress(&reader);
  return coding;
}
