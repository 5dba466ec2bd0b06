#include "engine/main_image_cache.h"

#include <QFileInfo>

#include "engine/image_codec.h"
#include "engine/stamping.h"

QImage MainImageCache::CanvasFor(const QString& path) {
  const QFileInfo info(path);
  const qint64 size = info.size();
  const QDateTime modified = info.lastModified();
  if (!canvas_.isNull() && path == path_ && size == size_ && modified == modified_) {
    return canvas_;
  }
  canvas_ = QImage();  // freed before the next decode, not after
  QImage canvas = MakeCanvas(DecodeImageFile(path));
  if (!canvas.isNull()) {
    path_ = path;
    size_ = size;
    modified_ = modified;
    canvas_ = canvas;
  }
  return canvas;
}
