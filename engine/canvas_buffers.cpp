/*
 * Copies an image into a buffer that is either taken back from an earlier copy or newly allocated.
 * CopyOf lends the buffer to a QImage along with a Loan, and when the last image sharing those
 * pixels goes, Qt calls Return, which shelves the buffer or lets it be freed. The Shelf is shared
 * state behind a mutex, and a Loan refers to it only weakly, so images may outlive the
 * CanvasBuffers.
 */
#include "engine/canvas_buffers.h"

#include <QColorSpace>
#include <QMutex>
#include <QMutexLocker>
#include <cstring>
#include <vector>

struct CanvasBuffers::Shelf {
  QMutex mutex;
  qsizetype bytes = 0;  ///< the size of the buffers kept; others are freed when they come back
  std::vector<std::unique_ptr<uchar[]>> spare;
};

/// One buffer lent to an image; the image's clean-up owns it.
struct CanvasBuffers::Loan {
  std::weak_ptr<Shelf> shelf;
  std::unique_ptr<uchar[]> data;
  qsizetype bytes = 0;
};

void CanvasBuffers::Return(void* info) {
  const std::unique_ptr<Loan> loan(static_cast<Loan*>(info));
  const std::shared_ptr<Shelf> shelf = loan->shelf.lock();
  if (!shelf) return;
  const QMutexLocker lock(&shelf->mutex);
  // A buffer of another size, or one that finds the shelf full, stays in the loan and is freed
  // with it.
  if (loan->bytes == shelf->bytes && shelf->spare.size() < static_cast<size_t>(kSpare)) {
    shelf->spare.push_back(std::move(loan->data));
  }
}

CanvasBuffers::CanvasBuffers() : shelf_(std::make_shared<Shelf>()) {}

CanvasBuffers::~CanvasBuffers() = default;

QImage CanvasBuffers::CopyOf(const QImage& image) {
  if (image.isNull()) return {};
  const qsizetype bytes = image.sizeInBytes();
  auto loan = std::make_unique<Loan>();
  loan->shelf = shelf_;
  loan->bytes = bytes;
  {
    const QMutexLocker lock(&shelf_->mutex);
    // Sizes must match exactly: a smaller image also discards the spare and gets a new buffer.
    if (shelf_->bytes != bytes) {
      shelf_->spare.clear();
      shelf_->bytes = bytes;
    } else if (!shelf_->spare.empty()) {
      loan->data = std::move(shelf_->spare.back());
      shelf_->spare.pop_back();
    }
  }
  if (!loan->data) loan->data = std::make_unique_for_overwrite<uchar[]>(bytes);
  std::memcpy(loan->data.get(), image.constBits(), bytes);
  uchar* const data = loan->data.get();
  // From here on the image's clean-up owns the loan; the measures are a valid image's, so the
  // image is made.
  QImage copy(data, image.width(), image.height(), image.bytesPerLine(), image.format(), Return,
              loan.release());
  Q_ASSERT(!copy.isNull());
  copy.setColorTable(image.colorTable());
  copy.setColorSpace(image.colorSpace());
  copy.setDotsPerMeterX(image.dotsPerMeterX());
  copy.setDotsPerMeterY(image.dotsPerMeterY());
  copy.setDevicePixelRatio(image.devicePixelRatio());
  copy.setOffset(image.offset());
  for (const QString& key : image.textKeys()) copy.setText(key, image.text(key));
  return copy;
}

qint64 CanvasBuffers::SpareBytes() const {
  const QMutexLocker lock(&shelf_->mutex);
  return static_cast<qint64>(shelf_->spare.size()) * shelf_->bytes;
}

void CanvasBuffers::Clear() {
  const QMutexLocker lock(&shelf_->mutex);
  shelf_->spare.clear();
  // Until the next CopyOf sets a size, buffers that come back do not match 0 and are freed.
  shelf_->bytes = 0;
}
