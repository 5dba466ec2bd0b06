// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/canvas_memory.h"

#include <QColorSpace>
#include <QMutexLocker>
#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/large_memory.h"

struct CanvasMemory::Block {
  explicit Block(qsizetype bytes)
      : pixels(AllocateLargeMemory(static_cast<size_t>(bytes))), size(bytes) {}
  LargeMemory pixels;
  qsizetype size;
  // Set under the mutex in Lend but cleared without it when an image goes. The release store there
  // pairs with the acquire load in Lend, so the last writes through the old image are finished
  // before the block is lent again.
  std::atomic<bool> in_use{false};
};

CanvasMemory::CanvasMemory(int blocks) : max_blocks_(std::max(blocks, 1)) {}

CanvasMemory::~CanvasMemory() = default;

// The image owned a reference to the block (so the block outlives this object if need be),
// handed back here.
void CanvasMemory::Release(void* holder) {
  // Destroying the holder drops the image's reference; if Clear or the destructor has already
  // dropped the list's, this frees the block.
  const std::unique_ptr<std::shared_ptr<Block>> block(static_cast<std::shared_ptr<Block>*>(holder));
  (*block)->in_use.store(false, std::memory_order_release);
}

std::shared_ptr<CanvasMemory::Block> CanvasMemory::Lend(qsizetype bytes) {
  const QMutexLocker lock(&mutex_);
  std::shared_ptr<Block>* too_small = nullptr;
  for (std::shared_ptr<Block>& block : blocks_) {
    if (block->in_use.load(std::memory_order_acquire)) continue;
    // The first idle block that is large enough wins, not the closest in size, and it keeps its
    // full size when lent for a smaller image.
    if (block->size >= bytes) {
      block->in_use.store(true, std::memory_order_relaxed);
      return block;
    }
    too_small = &block;
  }
  if (too_small) {
    too_small->reset();  // the old block goes before the larger one is taken
    *too_small = std::make_shared<Block>(bytes);
  } else if (blocks_.size() < static_cast<size_t>(max_blocks_)) {
    too_small = &blocks_.emplace_back(std::make_shared<Block>(bytes));
  } else {
    return nullptr;
  }
  // A failed allocation leaves a Block without pixels. Its entry is removed, found by its distance
  // from the start of the vector, so that it neither takes up one of the places nor gets lent
  // later.
  if (!(*too_small)->pixels) {
    blocks_.erase(blocks_.begin() + (too_small - blocks_.data()));
    return nullptr;
  }
  (*too_small)->in_use.store(true, std::memory_order_relaxed);
  return *too_small;
}

QImage CanvasMemory::ImageOver(std::shared_ptr<Block> block, const QSize& size,
                               qsizetype bytes_per_line, QImage::Format format) {
  // Read before the next line moves `block` away.
  uchar* const pixels = block->pixels.get();
  auto holder = std::make_unique<std::shared_ptr<Block>>(std::move(block));
  // The holder is passed but not yet released, so if no image is made it is still freed here.
  QImage image(pixels, size.width(), size.height(), bytes_per_line, format, &Release, holder.get());
  if (image.isNull()) {
    (*holder)->in_use.store(false, std::memory_order_release);
    return {};
  }
  (void)holder.release();  // the image's clean-up owns it now
  return image;
}

QImage CanvasMemory::Image(const QSize& size, QImage::Format format) {
  const bool thirty_two_bit = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                              format == QImage::Format_ARGB32_Premultiplied;
  if (!thirty_two_bit || size.isEmpty()) return QImage(size, format);
  // Widened before multiplying, so the byte count is not computed in int. A 6000 × 4000 image has
  // lines of 24,000 bytes and needs 96,000,000.
  const qsizetype bytes_per_line = qsizetype{size.width()} * 4;
  std::shared_ptr<Block> block = Lend(bytes_per_line * size.height());
  if (!block) return QImage(size, format);
  QImage image = ImageOver(std::move(block), size, bytes_per_line, format);
  return image.isNull() ? QImage(size, format) : image;
}

QImage CanvasMemory::CopyOf(const QImage& image) {
  if (image.isNull()) return {};
  const qsizetype bytes = image.sizeInBytes();
  std::shared_ptr<Block> block = Lend(bytes);
  if (!block) return image.copy();
  // One copy covers all lines with their padding, because the new image is given the same bytes
  // per line.
  std::memcpy(block->pixels.get(), image.constBits(), static_cast<size_t>(bytes));
  QImage copy = ImageOver(std::move(block), image.size(), image.bytesPerLine(), image.format());
  if (copy.isNull()) return image.copy();
  copy.setColorTable(image.colorTable());
  copy.setColorSpace(image.colorSpace());
  copy.setDotsPerMeterX(image.dotsPerMeterX());
  copy.setDotsPerMeterY(image.dotsPerMeterY());
  copy.setDevicePixelRatio(image.devicePixelRatio());
  copy.setOffset(image.offset());
  for (const QString& key : image.textKeys()) copy.setText(key, image.text(key));
  return copy;
}

qint64 CanvasMemory::SpareBytes() const {
  const QMutexLocker lock(&mutex_);
  qint64 bytes = 0;
  for (const std::shared_ptr<Block>& block : blocks_) {
    // A block counts in full, even if its last image filled only part of it.
    if (!block->in_use.load(std::memory_order_acquire)) bytes += block->size;
  }
  return bytes;
}

void CanvasMemory::Clear() {
  const QMutexLocker lock(&mutex_);
  // This drops only the list's references. A lent block lives on through its image's holder, and
  // no longer counts towards the limit.
  blocks_.clear();
}

QImage ClearCanvas(const QSize& size) {
  // Nothing here clears the pixels: the canvas is transparent only because this memory starts out
  // zeroed. A block reused by CanvasMemory would still hold an earlier image.
  LargeMemory pixels = AllocateLargeMemory(size_t(size.width()) * size_t(size.height()) * 4);
  if (!pixels) return {};
  auto owner = std::make_unique<LargeMemory>(std::move(pixels));
  QImage canvas(
      owner->get(), size.width(), size.height(), size.width() * 4,
      QImage::Format_ARGB32_Premultiplied,
      [](void* held) { delete static_cast<LargeMemory*>(held); }, owner.get());
  if (canvas.isNull()) return {};
  (void)owner.release();  // the image's clean-up owns it now
  return canvas;
}
