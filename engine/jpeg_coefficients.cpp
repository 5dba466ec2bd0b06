// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/jpeg_coefficients.h"

#include <cstdlib>

#include "engine/jpeg_error_jump.h"

// After jpeglib.h (from jpeg_error_jump.h), which it needs.
#include <jerror.h>

// Reads a JPEG's quantised coefficients through libjpeg, hands them out block by block and codes
// them again without decoding pixels. Read fills a State: Decompress loads tables, markers and
// coefficient arrays, checks refuse what cannot be used, and the block grid is worked out last.
// Write passes the same arrays to a new compressor, so changes made through Block appear in the
// next Write. The arrays belong to the decompressor in State, which has to outlive their use.
struct JpegCoefficients::State {
  jpeg_decompress_struct info{};
  JpegErrorJump error{};
  jvirt_barray_ptr* arrays = nullptr;
  QVector<JpegComponentGrid> grids;
  int mcu_width = 8;
  int mcu_height = 8;
  int mcus_across = 0;
  int mcus_down = 0;

  ~State() { jpeg_destroy_decompress(&info); }
};

namespace {

// Stops reading at the scan after the limit: a progressive file may hold any number of scans,
// each a pass over the whole image.
struct ScanWatch {
  jpeg_progress_mgr manager{};
  int limit = 0;
  bool exceeded = false;
};

// libjpeg calls this while it reads. The cast back works because manager is the first member of
// ScanWatch. With a limit of 1000, the 1001st scan sets exceeded, which lets Read tell this stop
// from other failures, and error_exit then jumps back into Decompress.
void WatchScans(j_common_ptr common) {
  auto* watch = reinterpret_cast<ScanWatch*>(common->progress);
  if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > watch->limit) {
    watch->exceeded = true;
    common->err->error_exit(common);
  }
}

// Warnings are counted, never printed: a read with any goes the full way.
void CountWarnings(j_common_ptr common, int level) {
  if (level < 0) ++common->err->num_warnings;
}

int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

// The library's calls, kept apart from the objects with destructors, which must not live across
// the setjmp. False when the library failed.
bool Decompress(jpeg_decompress_struct& info, JpegErrorJump& error, ScanWatch& watch,
                QByteArrayView jpeg, jvirt_barray_ptr** arrays, bool* fits) {
  if (setjmp(error.jump) != 0) return false;
  jpeg_create_decompress(&info);
  // jpeg_create_decompress zeroes the struct apart from err and client_data, so a progress pointer
  // set earlier would be lost.
  info.progress = &watch.manager;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()),
               static_cast<unsigned long>(jpeg.size()));
  for (int marker = 0; marker < 16; ++marker) jpeg_save_markers(&info, JPEG_APP0 + marker, 0xFFFF);
  jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  const bool colour = info.jpeg_color_space == JCS_YCbCr && info.num_components == 3;
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE && info.num_components == 1;
  *fits = colour || grey;
  if (!*fits) return true;
  *arrays = jpeg_read_coefficients(&info);
  // jpeg_finish_decompress is not called, because it would release the arrays; they last until
  // State is destroyed.
  return *arrays != nullptr;
}

LosslessFallback CodingProblem(const jpeg_decompress_struct& info) {
  if (info.data_precision != 8) return LosslessFallback::kPrecision;
  for (int i = 0; i < info.num_components; ++i) {
    const jpeg_component_info& component = info.comp_info[i];
    // Steps must be whole numbers of pixels: factors 2 and 1 give steps 1 and 2, while a largest
    // factor of 3 beside a factor of 2 is refused.
    if (info.max_h_samp_factor % component.h_samp_factor != 0 ||
        info.max_v_samp_factor % component.v_samp_factor != 0) {
      return LosslessFallback::kSampling;
    }
  }
  return LosslessFallback::kNone;
}

bool Compress(jpeg_decompress_struct& source, jvirt_barray_ptr* arrays, jpeg_compress_struct& info,
              JpegErrorJump& error, const QVector<JpegMarkerSegment>& segments, unsigned char** out,
              unsigned long* size) {
  if (setjmp(error.jump) != 0) return false;
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, out, size);
  jpeg_copy_critical_parameters(&source, &info);
  // These settings follow the copy, which resets the compressor to defaults and carries over
  // neither the restart interval nor the arithmetic coding.
  info.restart_interval = source.restart_interval;
  info.arith_code = source.arith_code;
  info.write_JFIF_header = source.saw_JFIF_marker;
  if (source.progressive_mode) {
    jpeg_simple_progression(&info);
  } else if (!info.arith_code) {
    info.optimize_coding = TRUE;
  }
  jpeg_write_coefficients(&info, arrays);
  // jpeg_write_coefficients has already put out SOI and any JFIF header, while the frame header
  // waits for jpeg_finish_compress, so segments written here land between them.
  for (const JpegMarkerSegment& segment : segments) {
    const QByteArray& payload = segment.payload;
    // The library writes these itself from the copied parameters.
    const bool jfif = segment.marker == JPEG_APP0 && payload.startsWith(QByteArray("JFIF\0", 5));
    const bool adobe = segment.marker == JPEG_APP0 + 14 && payload.startsWith("Adobe");
    if ((jfif && info.write_JFIF_header) || (adobe && info.write_Adobe_marker)) continue;
    jpeg_write_marker(&info, segment.marker, reinterpret_cast<const JOCTET*>(payload.constData()),
                      static_cast<unsigned>(payload.size()));
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

JpegCoefficients::JpegCoefficients(std::unique_ptr<State> state) : state_(std::move(state)) {}

JpegCoefficients::~JpegCoefficients() = default;

JpegCoefficientsRead JpegCoefficients::Read(QByteArrayView jpeg, int scan_limit) {
  auto state = std::make_unique<State>();
  jpeg_decompress_struct& info = state->info;
  info.err = UseJpegErrorJump(state->error, CountWarnings);
  ScanWatch watch;
  watch.manager.progress_monitor = WatchScans;
  watch.limit = scan_limit;
  bool fits = false;
  const bool read = Decompress(info, state->error, watch, jpeg, &state->arrays, &fits);
  // The watch is local to this call while info lives on in State, so the pointer must not stay
  // behind.
  info.progress = nullptr;
  // Exceeding the scan limit also makes read false, so it has to be tested before the general
  // failures.
  if (watch.exceeded) return {nullptr, LosslessFallback::kTooManyScans};
  if (!read && info.err->msg_code == JERR_OUT_OF_MEMORY)
    return {nullptr, LosslessFallback::kNoMemory};
  if (!read) return {nullptr, LosslessFallback::kNotJpegInput};
  if (!fits) return {nullptr, LosslessFallback::kColourSpace};
  if (info.err->num_warnings > 0) return {nullptr, LosslessFallback::kWarnings};
  if (const LosslessFallback problem = CodingProblem(info); problem != LosslessFallback::kNone) {
    return {nullptr, problem};
  }
  // A single component is coded block by block, whatever its factors say.
  const bool single = info.num_components == 1;
  const int max_h = single ? 1 : info.max_h_samp_factor;
  const int max_v = single ? 1 : info.max_v_samp_factor;
  // For a 4:2:0 image of 100 × 50 pixels the MCU is 16 × 16; the width rounds up to 112 and the
  // height to 64, giving 7 × 4 MCUs. Luma then holds 14 × 8 blocks with step 1, and each chroma
  // component 7 × 4 blocks with step 2, of which 50 × 25 samples lie in the image.
  state->mcu_width = 8 * max_h;
  state->mcu_height = 8 * max_v;
  state->mcus_across =
      RoundUp(static_cast<int>(info.image_width), state->mcu_width) / state->mcu_width;
  state->mcus_down =
      RoundUp(static_cast<int>(info.image_height), state->mcu_height) / state->mcu_height;
  for (int i = 0; i < info.num_components; ++i) {
    const jpeg_component_info& component = info.comp_info[i];
    JpegComponentGrid grid;
    grid.h = single ? 1 : component.h_samp_factor;
    grid.v = single ? 1 : component.v_samp_factor;
    grid.step_x = max_h / grid.h;
    grid.step_y = max_v / grid.v;
    grid.blocks_across = state->mcus_across * grid.h;
    grid.blocks_down = state->mcus_down * grid.v;
    grid.samples_across = static_cast<int>(component.downsampled_width);
    grid.samples_down = static_cast<int>(component.downsampled_height);
    state->grids.append(grid);
  }
  return {std::unique_ptr<JpegCoefficients>(new JpegCoefficients(std::move(state))),
          LosslessFallback::kNone};
}

QSize JpegCoefficients::Size() const {
  return {static_cast<int>(state_->info.image_width), static_cast<int>(state_->info.image_height)};
}

int JpegCoefficients::ComponentCount() const { return state_->info.num_components; }

const JpegComponentGrid& JpegCoefficients::Grid(int component) const {
  return state_->grids[component];
}

int JpegCoefficients::McuWidth() const { return state_->mcu_width; }
int JpegCoefficients::McuHeight() const { return state_->mcu_height; }
int JpegCoefficients::McusAcross() const { return state_->mcus_across; }
int JpegCoefficients::McusDown() const { return state_->mcus_down; }
bool JpegCoefficients::Progressive() const { return state_->info.progressive_mode; }
int JpegCoefficients::RestartInterval() const {
  return static_cast<int>(state_->info.restart_interval);
}

const std::uint16_t* JpegCoefficients::Quantisation(int component) const {
  const jpeg_component_info& info = state_->info.comp_info[component];
  // The table the component's scans were coded with; the latest one of its number otherwise.
  const JQUANT_TBL* table = info.quant_table;
  if (!table) table = state_->info.quant_tbl_ptrs[info.quant_tbl_no];
  return table->quantval;
}

// Asks for write access, which marks the row as changed so that edits survive if the library swaps
// it out to backing store. The pointer holds only until the next access to the same array, which
// may move the window of rows in memory.
std::int16_t* JpegCoefficients::Block(int component, int row, int column) {
  auto* common = reinterpret_cast<j_common_ptr>(&state_->info);
  JBLOCKARRAY rows = common->mem->access_virt_barray(common, state_->arrays[component],
                                                     static_cast<JDIMENSION>(row), 1, TRUE);
  return rows[0][column];
}

// Even this read may shift which rows the library holds in memory, so pointers from earlier calls
// for the same component can go stale.
const std::int16_t* JpegCoefficients::Block(int component, int row, int column) const {
  auto* common = reinterpret_cast<j_common_ptr>(&state_->info);
  JBLOCKARRAY rows = common->mem->access_virt_barray(common, state_->arrays[component],
                                                     static_cast<JDIMENSION>(row), 1, FALSE);
  return rows[0][column];
}

// Copies each payload out of the library's list, without marker and length bytes. The JFIF segment
// is among them; the result can still go to Write unchanged, since Compress skips the segments the
// library writes itself.
QVector<JpegMarkerSegment> JpegCoefficients::Segments() const {
  QVector<JpegMarkerSegment> segments;
  for (jpeg_saved_marker_ptr marker = state_->info.marker_list; marker; marker = marker->next) {
    segments.append({marker->marker, QByteArray(reinterpret_cast<const char*>(marker->data),
                                                static_cast<qsizetype>(marker->data_length))});
  }
  return segments;
}

// The error manager is set before Compress because creating the compressor keeps err, and the
// zeroed struct lets jpeg_destroy_compress run even when creation failed. The coefficients stay in
// State, so blocks can be changed further and written again.
std::optional<QByteArray> JpegCoefficients::Write(
    const QVector<JpegMarkerSegment>& segments) const {
  jpeg_compress_struct info{};
  JpegErrorJump error{};
  info.err = UseJpegErrorJump(error, CountWarnings);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool written = Compress(state_->info, state_->arrays, info, error, segments, &out, &size);
  jpeg_destroy_compress(&info);
  std::optional<QByteArray> jpeg;
  if (written) jpeg = QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
  std::free(out);
  return jpeg;
}
