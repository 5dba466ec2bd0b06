// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/pass_cache.h"

#include <QFileInfo>
#include <QMutexLocker>

#include "engine/image_codec.h"
#include "engine/layer_placement.h"
#include "engine/picture_stamp.h"
#include "engine/prepared_layers.h"

PassCache::FileStamp PassCache::StampOf(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile()) return {path, -1, 0};
  return {path, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

QVector<PassCache::FileStamp> PassCache::PictureStamps(const QVector<PassLayer>& layers) {
  QVector<FileStamp> stamps;
  for (const PassLayer& layer : layers) {
    if (layer.kind == PassLayer::Kind::kPicture) stamps.append(StampOf(layer.picture_path));
  }
  return stamps;
}

QImage PassCache::PreparedPicture(const QString& path, int zoom, int rotate_flip) {
  return Picture(path, zoom, rotate_flip);
}

QImage PassCache::PictureSourceOf(const PassLayer& layer) {
  const bool unscaled = DependsOnCanvas(layer);
  return Picture(layer.picture_path, unscaled ? kUnscaled : layer.picture.zoom,
                 layer.picture.rotate_flip);
}

QImage PassCache::Picture(const QString& path, int zoom, int rotate_flip) {
  const PictureKey key{StampOf(path), zoom, rotate_flip};
  {
    const QMutexLocker lock(&mutex_);
    if (key.file.size < 0) {
      ForgetPictureLocked(key.file);
      return {};
    }
    const auto found = pictures_.constFind(key);
    if (found != pictures_.cend()) return *found;
  }
  const QImage decoded = DecodeImageFile(path);
  QImage prepared = zoom == kUnscaled ? RotateFlip(decoded, rotate_flip)
                                      : PreparePicture(decoded, zoom, rotate_flip);
  const QMutexLocker lock(&mutex_);
  ForgetPictureLocked(key.file);
  if (!prepared.isNull() && BytesLocked() + prepared.sizeInBytes() <= budget_) {
    pictures_.insert(key, prepared);
  }
  return prepared;
}

std::shared_ptr<const PreparedLayers> PassCache::ListedLayers(const QVector<PassLayer>& layers,
                                                              const PrepareOptions& options) {
  const QVector<FileStamp> pictures = PictureStamps(layers);
  {
    const QMutexLocker lock(&mutex_);
    if (listed_set_.set && listed_set_.layers == layers && listed_set_.pictures == pictures &&
        listed_set_.random_seed == options.random_seed) {
      return listed_set_.set;
    }
  }
  // Made outside the lock: its pictures come from this cache.
  auto set = std::make_shared<const PreparedLayers>(layers, options);
  const QMutexLocker lock(&mutex_);
  listed_set_ = ListedSet{layers, pictures, options.random_seed, set};
  return set;
}

QImage PassCache::ListedCanvas(const PassInput& input, QVector<CutMark>* cut) {
  const FileStamp main = StampOf(input.main_image_path);
  const QMutexLocker lock(&mutex_);
  if (listed_.canvas.isNull() || !(listed_.main == main) || listed_.layers != input.layers) {
    return {};
  }
  if (listed_.pictures != PictureStamps(input.layers)) return {};
  if (cut) *cut = listed_.cut;
  return listed_.canvas;
}

void PassCache::KeepListed(const PassInput& input, const QImage& canvas,
                           const QVector<CutMark>& cut) {
  Listed listed{StampOf(input.main_image_path), input.layers, PictureStamps(input.layers), canvas,
                cut};
  const QMutexLocker lock(&mutex_);
  listed_ = {};
  if (canvas.isNull()) {
    buffers_.Clear();
    return;
  }
  if (!(listed.main == main_stamp_)) {
    // Everything kept belongs to the main image it was made for, and the budget follows it.
    pictures_.clear();
    buffers_.Clear();
    main_stamp_ = listed.main;
    budget_ = static_cast<qint64>(kBudgetFactor * static_cast<double>(canvas.sizeInBytes()));
  }
  // Never for layers that land somewhere else on every draw.
  for (const PassLayer& layer : input.layers) {
    if (layer.kind == PassLayer::Kind::kPicture && layer.picture.placement == kRandomPlacement) {
      return;
    }
  }
  if (BytesLocked() + canvas.sizeInBytes() > budget_) {
    pictures_.clear();
    if (canvas.sizeInBytes() > budget_) return;
  }
  listed_ = std::move(listed);
}

QImage PassCache::DrawableCopy(const QImage& canvas) { return buffers_.CopyOf(canvas); }

qint64 PassCache::Bytes() const {
  const QMutexLocker lock(&mutex_);
  return BytesLocked() + buffers_.SpareBytes();
}

qint64 PassCache::BytesLocked() const {
  qint64 bytes = listed_.canvas.sizeInBytes();
  for (const QImage& picture : pictures_) bytes += picture.sizeInBytes();
  return bytes;
}

void PassCache::ForgetPictureLocked(const FileStamp& now) {
  // Entries of the same file as it stood before; other zooms of the file as it stands stay.
  pictures_.removeIf([&now](const auto& entry) {
    return entry.key().file.path == now.path && !(entry.key().file == now);
  });
}
