// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/large_memory.h"

#include <cstdint>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

#ifdef Q_OS_LINUX
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t RoundedUp(std::size_t value, std::size_t step) {
  return (value + step - 1) / step * step;
}

// A mapping aligned to a large page (the system uses large pages only for aligned ranges), with
// the rest of the over-sized mapping given back.
LargeMemory MapLargePages(std::size_t bytes) {
  const std::size_t size = RoundedUp(bytes, kLargePage);
  if (size < bytes || size + kLargePage < size) return {};
  const std::size_t mapped = size + kLargePage;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return {};
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = RoundedUp(start, kLargePage);
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + size;
  if (start + mapped > end) munmap(reinterpret_cast<void*>(end), start + mapped - end);
  auto* pixels = reinterpret_cast<uchar*>(aligned);
  madvise(pixels, size, MADV_HUGEPAGE);  // advice only: without it, ordinary pages
  return LargeMemory(pixels, LargeMemoryRelease{size});
}
#endif

}  // namespace

void LargeMemoryRelease::operator()(uchar* pixels) const {
#ifdef Q_OS_LINUX
  if (mapped > 0) {
    munmap(pixels, mapped);
    return;
  }
#endif
  std::free(pixels);
}

LargeMemory AllocateLargeMemory(std::size_t bytes) {
#ifdef Q_OS_LINUX
  if (bytes >= kLargePage) return MapLargePages(bytes);
#endif
  return LargeMemory(static_cast<uchar*>(std::calloc(bytes == 0 ? 1 : bytes, 1)),
                     LargeMemoryRelease{});
}

uchar* ScratchMemory::Bytes(std::size_t bytes) {
  if (!memory_ || size_ < bytes) {
    memory_.reset();  // the old buffer goes before the larger one is taken
    size_ = 0;
    memory_ = AllocateLargeMemory(bytes);
    if (memory_) size_ = bytes;
  }
  return memory_.get();
}
