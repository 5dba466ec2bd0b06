#pragma once

#include <QImage>
#include <memory>

/// Copies of canvases in memory that comes back when the last image sharing it is gone, so that
/// a preview after the first writes into pages already mapped: on a 24 MP photo, mapping fresh
/// pages for a copy costs many times the copy itself. Keeps at most kSpare idle buffers, all of
/// the size asked for last. Safe on several threads at once; images it made may outlive it.
class CanvasBuffers {
 public:
  static constexpr int kSpare = 1;

  CanvasBuffers();
  ~CanvasBuffers();
  CanvasBuffers(const CanvasBuffers&) = delete;
  CanvasBuffers& operator=(const CanvasBuffers&) = delete;

  /// A deep copy of the image (pixels, format, colour space, resolution, texts) that no other
  /// image shares, so drawing on it copies nothing more.
  QImage CopyOf(const QImage& image);
  /// Bytes held in idle buffers.
  qint64 SpareBytes() const;
  /// Frees the idle buffers; buffers lent now are freed when they come back.
  void Clear();

 private:
  struct Shelf;
  struct Loan;
  /// An image's clean-up: brings its buffer back to the shelf, or frees it.
  static void Return(void* loan);

  std::shared_ptr<Shelf> shelf_;
};
