#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

/// The canvas of the main image that the last pass decoded, kept for the next pass while the
/// file stays the same (path, size and modification time), so that passes repeated over one
/// photo decode it once. Holds one canvas. Not thread-safe: one pass at a time uses it.
class MainImageCache {
 public:
  /// The canvas (MakeCanvas) of the image at path, kept or decoded now; null when the file
  /// cannot be decoded (which is not kept).
  QImage CanvasFor(const QString& path);

 private:
  QString path_;
  qint64 size_ = -1;
  QDateTime modified_;
  QImage canvas_;
};
