// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QMutex>
#include <QSize>
#include <memory>
#include <vector>

/// Memory for canvases, kept from image to image. A new image of 96 MB (a 24 MP photo) is mapped
/// fresh, and the system faults it in and zeroes it page by page before anything can write it
/// (in large pages, see AllocateLargeMemory, but still); writing into a block an earlier image
/// gave back skips all of that. Keeps at most `blocks` blocks: one for a batch worker (each photo
/// decoded over the previous one's), two for previews (the next drawn while the last is shown). A
/// block comes back when the last image sharing it is gone, on any thread; images it made may
/// outlive it. Safe on several threads at once.
class CanvasMemory {
 public:
  explicit CanvasMemory(int blocks = 1);
  ~CanvasMemory();
  CanvasMemory(const CanvasMemory&) = delete;
  CanvasMemory& operator=(const CanvasMemory&) = delete;

  /// A new 32-bit image (Format_RGB32, Format_ARGB32 or Format_ARGB32_Premultiplied) of `size`,
  /// pixels undefined, metadata as QImage(size, format) has it: over an idle kept block large
  /// enough, else a new block (replacing an idle smaller one, or added while fewer than `blocks`
  /// are kept), else a plain new image. Null when the memory cannot be had.
  QImage Image(const QSize& size, QImage::Format format);
  /// A deep copy of the image (pixels, format, colour space, resolution, texts) that no other
  /// image shares, so drawing on it copies nothing more; its memory found as Image() finds it.
  QImage CopyOf(const QImage& image);
  /// Bytes held in idle blocks.
  qint64 SpareBytes() const;
  /// Frees the idle blocks; blocks lent now are freed when they come back.
  void Clear();

 private:
  struct Block;
  /// The image's clean-up: gives its block back.
  static void Release(void* holder);
  /// An idle block of at least `bytes`, marked in use; null when none can be had.
  std::shared_ptr<Block> Lend(qsizetype bytes);
  /// An image over the block, owning a reference to it; null (the block given back) if the
  /// measures make no image.
  static QImage ImageOver(std::shared_ptr<Block> block, const QSize& size, qsizetype bytes_per_line,
                          QImage::Format format);

  const int max_blocks_;
  mutable QMutex mutex_;
  std::vector<std::shared_ptr<Block>> blocks_;
};

/// A transparent canvas (Format_ARGB32_Premultiplied, all zero) whose pages the system zeroes as
/// they are first touched: drawing a few layers onto it costs memory and time only where they
/// draw, not over the whole canvas. Null when the memory cannot be had.
QImage ClearCanvas(const QSize& size);
