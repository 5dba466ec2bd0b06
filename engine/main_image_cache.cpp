// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/main_image_cache.h"

#include <QFileInfo>
#include <utility>

#include "engine/image_codec.h"
#include "engine/stamping.h"

MainImageCache::FileStamp MainImageCache::StampOf(const QString& path) {
  const QFileInfo info(path);
  return {path, info.size(), info.lastModified()};
}

QImage MainImageCache::TakeCanvas(const QString& path) {
  // Stamped before the decode, so a file rewritten meanwhile no longer matches at the next call
  // and is decoded again.
  last_ = StampOf(path);
  QImage canvas = std::exchange(kept_, QImage());
  if (!canvas.isNull() && kept_stamp_ == last_) return canvas;
  canvas = QImage();  // freed before the decode, not after
  return MakeCanvas(DecodeImageFile(path));
}

void MainImageCache::KeepLast(const QImage& canvas) {
  // TakeCanvas has already emptied kept_, so after a failed decode nothing stays kept.
  if (canvas.isNull()) return;
  kept_ = canvas;
  kept_stamp_ = last_;
}
