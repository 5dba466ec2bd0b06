// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The floor of a JPEG batch: each JPEG of a folder read, decoded to 32-bit BGRX and encoded again
// at quality 90 with 4:2:0 chroma, written under the same name into another folder; nothing drawn,
// no metadata, no flush to disk. One process, a number of threads taking the files in turn, each
// with its own TurboJPEG handles and buffers. What a batch renderer cannot go below on the same
// files and cores. With --transcode, the floor of stamping that keeps each photo's coding: its
// coefficients read and written again (libjpeg), nothing decoded or drawn, its markers copied, a
// progressive photo written progressive, a baseline one with optimised Huffman tables.
// Usage: jpeg_floor [--transcode] IN_DIR OUT_DIR [THREADS]
//        (silent; exit status 0 when every photo was written)
#include <turbojpeg.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// jpeglib.h needs the declarations of stdio.h before it.
#include <jpeglib.h>

namespace {

namespace fs = std::filesystem;

constexpr int kQuality = 90;

struct HandleFree {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleFree>;

struct BufferFree {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

bool ReadAll(const fs::path& path, std::vector<unsigned char>& bytes) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : 0;
  if (size <= 0) return false;
  bytes.resize(static_cast<size_t>(size));
  file.seekg(0);
  return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

bool WriteAll(const fs::path& path, const unsigned char* bytes, unsigned long size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  file.close();
  return static_cast<bool>(file);
}

// One worker's handles and buffers, kept from photo to photo as a tuned batch program keeps them.
class Recoder {
 public:
  Recoder() : decompressor_(tjInitDecompress()), compressor_(tjInitCompress()) {}

  bool Recode(const fs::path& in, const fs::path& out) {
    if (!decompressor_ || !compressor_ || !ReadAll(in, input_)) return false;
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(decompressor_.get(), input_.data(), input_.size(), &width, &height,
                            &subsampling, &colourspace) != 0) {
      return false;
    }
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    if (tjDecompress2(decompressor_.get(), input_.data(), input_.size(), pixels_.data(), width,
                      width * 4, height, TJPF_BGRX, 0) != 0) {
      return false;
    }
    const unsigned long capacity = tjBufSize(width, height, TJSAMP_420);
    if (capacity > capacity_) {
      output_.reset(tjAlloc(static_cast<int>(capacity)));
      capacity_ = output_ ? capacity : 0;
    }
    unsigned char* output = output_.get();
    unsigned long size = capacity_;
    if (!output ||
        tjCompress2(compressor_.get(), pixels_.data(), width, width * 4, height, TJPF_BGRX, &output,
                    &size, TJSAMP_420, kQuality, TJFLAG_NOREALLOC) != 0) {
      return false;
    }
    return WriteAll(out, output, size);
  }

 private:
  Handle decompressor_;
  Handle compressor_;
  std::vector<unsigned char> input_;
  std::vector<unsigned char> pixels_;
  std::unique_ptr<unsigned char, BufferFree> output_;
  unsigned long capacity_ = 0;
};

// libjpeg's errors end the photo: the error manager jumps back.
struct JumpingError {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

void JumpBack(j_common_ptr common) {
  std::longjmp(reinterpret_cast<JumpingError*>(common->err)->jump, 1);
}

// The library's calls between the setjmp and the return: nothing with a destructor lives here.
bool TranscodeBytes(jpeg_decompress_struct& source, jpeg_compress_struct& target,
                    JumpingError& error, const std::vector<unsigned char>& input,
                    unsigned char** out, unsigned long* size) {
  if (setjmp(error.jump) != 0) return false;
  jpeg_create_decompress(&source);
  jpeg_create_compress(&target);
  jpeg_mem_src(&source, input.data(), static_cast<unsigned long>(input.size()));
  for (int marker = 0; marker < 16; ++marker)
    jpeg_save_markers(&source, JPEG_APP0 + marker, 0xFFFF);
  jpeg_save_markers(&source, JPEG_COM, 0xFFFF);
  jpeg_read_header(&source, TRUE);
  jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&source);
  jpeg_mem_dest(&target, out, size);
  jpeg_copy_critical_parameters(&source, &target);
  if (source.progressive_mode) {
    jpeg_simple_progression(&target);
  } else {
    target.optimize_coding = TRUE;
  }
  jpeg_write_coefficients(&target, coefficients);
  for (jpeg_saved_marker_ptr marker = source.marker_list; marker; marker = marker->next) {
    const bool jfif = marker->marker == JPEG_APP0 && target.write_JFIF_header &&
                      marker->data_length >= 5 &&
                      std::equal(marker->data, marker->data + 5, "JFIF");
    if (!jfif) jpeg_write_marker(&target, marker->marker, marker->data, marker->data_length);
  }
  jpeg_finish_compress(&target);
  jpeg_finish_decompress(&source);
  return true;
}

bool Transcode(const fs::path& in, const fs::path& out, std::vector<unsigned char>& input) {
  if (!ReadAll(in, input)) return false;
  jpeg_decompress_struct source{};
  jpeg_compress_struct target{};
  JumpingError error;
  source.err = jpeg_std_error(&error.manager);
  target.err = source.err;
  error.manager.error_exit = JumpBack;
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  const bool done = TranscodeBytes(source, target, error, input, &bytes, &size);
  jpeg_destroy_compress(&target);
  jpeg_destroy_decompress(&source);
  const bool written = done && WriteAll(out, bytes, size);
  std::free(bytes);
  return written;
}

std::vector<fs::path> JpegsIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string suffix = entry.path().extension().string();
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entry.is_regular_file() && (suffix == ".jpg" || suffix == ".jpeg")) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const bool transcode = argc > 1 && std::string(argv[1]) == "--transcode";
  if (transcode) {
    --argc;
    ++argv;
  }
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s [--transcode] IN_DIR OUT_DIR [THREADS]\n", argv[0]);
    return 2;
  }
  const fs::path out_dir = argv[2];
  const int threads = argc == 4 ? std::max(1, std::atoi(argv[3])) : 2;
  const std::vector<fs::path> files = JpegsIn(argv[1]);
  std::error_code error;
  fs::create_directories(out_dir, error);
  if (files.empty() || !fs::is_directory(out_dir)) {
    std::fprintf(stderr, "%s: no JPEG in %s, or no folder %s\n", argv[0], argv[1], argv[2]);
    return 1;
  }

  std::atomic<size_t> next{0};
  std::atomic<int> failed{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) {
    workers.emplace_back([&] {
      Recoder recoder;
      std::vector<unsigned char> input;
      for (size_t index = next++; index < files.size(); index = next++) {
        const fs::path out = out_dir / files[index].filename();
        const bool done =
            transcode ? Transcode(files[index], out, input) : recoder.Recode(files[index], out);
        if (!done) ++failed;
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  if (failed > 0) {
    std::fprintf(stderr, "%s: %d of %zu photos failed\n", argv[0], failed.load(), files.size());
    return 1;
  }
  return 0;
}
