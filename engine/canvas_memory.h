#pragma once

#include <QImage>
#include <QSize>
#include <atomic>
#include <memory>

/// Memory for the decoded photos of one batch worker, kept from photo to photo. A new image of
/// 96 MB (a 24 MP photo) is mapped fresh, and the system faults it in and zeroes it page by page
/// before the decoder can write it; decoding into the block the previous photo used skips all of
/// that. Image() is called from one thread; the images it gives may be released on any thread.
class CanvasMemory {
 public:
  CanvasMemory();
  ~CanvasMemory();
  CanvasMemory(const CanvasMemory&) = delete;
  CanvasMemory& operator=(const CanvasMemory&) = delete;

  /// A new 32-bit image (Format_RGB32, Format_ARGB32 or Format_ARGB32_Premultiplied) of `size`,
  /// pixels undefined, metadata as QImage(size, format) has it: over the kept block when no image
  /// holds it any more and it is large enough (else a block of this size replaces it), or a plain
  /// new image while an earlier one still holds it. Null when the memory cannot be had.
  QImage Image(const QSize& size, QImage::Format format);

 private:
  struct Block;
  static void Release(void* holder);

  std::shared_ptr<Block> block_;
};
