#include "engine/canvas_memory.h"

#include <new>

struct CanvasMemory::Block {
  explicit Block(qsizetype bytes)
      : pixels(new (std::nothrow) uchar[static_cast<size_t>(bytes)]), size(bytes) {}
  std::unique_ptr<uchar[]> pixels;
  qsizetype size;
  std::atomic<bool> in_use{false};
};

CanvasMemory::CanvasMemory() = default;

CanvasMemory::~CanvasMemory() = default;

// The image's clean-up: it owned a reference to the block (so the block outlives this object
// if need be), handed back here.
void CanvasMemory::Release(void* holder) {
  const std::unique_ptr<std::shared_ptr<Block>> block(static_cast<std::shared_ptr<Block>*>(holder));
  (*block)->in_use.store(false, std::memory_order_release);
}

QImage CanvasMemory::Image(const QSize& size, QImage::Format format) {
  const bool thirty_two_bit = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                              format == QImage::Format_ARGB32_Premultiplied;
  if (!thirty_two_bit || size.isEmpty()) return QImage(size, format);
  if (block_ && block_->in_use.load(std::memory_order_acquire)) return QImage(size, format);
  const qsizetype bytes_per_line = qsizetype{size.width()} * 4;
  const qsizetype bytes = bytes_per_line * size.height();
  if (!block_ || block_->size < bytes) {
    block_.reset();  // the old block goes before the larger one is taken
    block_ = std::make_shared<Block>(bytes);
    if (!block_->pixels) {
      block_.reset();
      return QImage(size, format);
    }
  }
  block_->in_use.store(true, std::memory_order_relaxed);
  // The image owns a reference to the block until its clean-up hands it to Release.
  auto holder = std::make_unique<std::shared_ptr<Block>>(block_);
  QImage image(block_->pixels.get(), size.width(), size.height(), bytes_per_line, format, &Release,
               holder.get());
  if (image.isNull()) {
    block_->in_use.store(false, std::memory_order_relaxed);
    return QImage(size, format);
  }
  (void)holder.release();
  return image;
}
