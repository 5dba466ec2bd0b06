// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/pass_cache.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <optional>

#include "engine/canvas_memory.h"
#include "engine/image_codec.h"
#include "engine/layer_placement.h"
#include "engine/picture_stamp.h"
#include "engine/prepared_layers.h"

// The kept pictures, listed layers and canvas; every member function but the static ones takes
// the lock itself.
class PassCache::Impl {
 public:
  QImage PictureSourceOf(const PassLayer& layer);
  std::shared_ptr<const PreparedLayers> ListedLayers(const QVector<PassLayer>& layers,
                                                     const PrepareOptions& options);
  QImage ListedCanvas(const PassInput& input, QVector<CutMark>* cut);
  void KeepListed(const PassInput& input, const QImage& canvas, const QVector<CutMark>& cut);
  QImage DrawableCopy(const QImage& canvas) { return buffers_.CopyOf(canvas); }
  qint64 Bytes() const;

 private:
  /// A file as it stands on disk; a missing file has size -1.
  struct FileStamp {
    QString path;
    qint64 size = -1;
    qint64 modified_ms = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };
  // The stamp is part of the key, so a changed file misses by itself; its old entries stay until
  // ForgetPictureLocked removes them.
  struct PictureKey {
    FileStamp file;
    int zoom = 0;
    int rotate_flip = 0;
    friend bool operator==(const PictureKey&, const PictureKey&) = default;
    friend size_t qHash(const PictureKey& key, size_t seed = 0) {
      return qHashMulti(seed, key.file.path, key.file.size, key.file.modified_ms, key.zoom,
                        key.rotate_flip);
    }
  };
  // A drawn canvas with the inputs it was made from. ListedCanvas hands it out only when the main
  // image, the layers and the picture stamps all match.
  struct Listed {
    FileStamp main;
    QVector<PassLayer> layers;
    QVector<FileStamp> pictures;
    QImage canvas;
    QVector<CutMark> cut;
  };
  struct ListedSet {
    QVector<PassLayer> layers;
    QVector<FileStamp> pictures;
    std::optional<quint32> random_seed;
    std::shared_ptr<const PreparedLayers> set;
  };
  /// The zoom of a picture kept turned but not scaled (PictureSource of a layer that depends on
  /// the canvas).
  static constexpr int kUnscaled = -1;

  QImage Picture(const QString& path, int zoom, int rotate_flip);
  static FileStamp StampOf(const QString& path);
  static QVector<FileStamp> PictureStamps(const QVector<PassLayer>& layers);
  // Functions ending in Locked expect the caller to hold mutex_. It is not recursive, so locking
  // it again inside them would deadlock.
  qint64 BytesLocked() const;
  void ForgetPictureLocked(const FileStamp& now);

  CanvasMemory buffers_{2};  ///< the next preview is drawn while the last one is shown
  mutable QMutex mutex_;
  // The main image that the budget was set from; KeepListed compares against it to tell when to
  // start afresh.
  FileStamp main_stamp_;
  // Upper bound in bytes for listed_.canvas and pictures_ together. It is 0 until KeepListed gets
  // a canvas, so before that Picture decodes without keeping.
  qint64 budget_ = 0;
  QHash<PictureKey, QImage> pictures_;
  Listed listed_;
  ListedSet listed_set_;
};

PassCache::PassCache() : impl_(std::make_unique<Impl>()) {}

PassCache::~PassCache() = default;

QImage PassCache::PictureSourceOf(const PassLayer& layer) { return impl_->PictureSourceOf(layer); }

std::shared_ptr<const PreparedLayers> PassCache::ListedLayers(const QVector<PassLayer>& layers,
                                                              const PrepareOptions& options) {
  return impl_->ListedLayers(layers, options);
}

QImage PassCache::ListedCanvas(const PassInput& input, QVector<CutMark>* cut) {
  return impl_->ListedCanvas(input, cut);
}

void PassCache::KeepListed(const PassInput& input, const QImage& canvas,
                           const QVector<CutMark>& cut) {
  impl_->KeepListed(input, canvas, cut);
}

QImage PassCache::DrawableCopy(const QImage& canvas) { return impl_->DrawableCopy(canvas); }

qint64 PassCache::Bytes() const { return impl_->Bytes(); }

PassCache::Impl::FileStamp PassCache::Impl::StampOf(const QString& path) {
  const QFileInfo info(path);
  // An empty path, a folder and a missing file all get size -1, which Picture answers with a null
  // image.
  if (path.isEmpty() || !info.isFile()) return {path, -1, 0};
  return {path, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

QVector<PassCache::Impl::FileStamp> PassCache::Impl::PictureStamps(
    const QVector<PassLayer>& layers) {
  QVector<FileStamp> stamps;
  for (const PassLayer& layer : layers) {
    // Text layers add no stamp, so positions here differ from those in the layers. That is why the
    // stamps are compared only together with the layers themselves.
    if (layer.kind == PassLayer::Kind::kPicture) stamps.append(StampOf(layer.picture_path));
  }
  return stamps;
}

QImage PassCache::Impl::PictureSourceOf(const PassLayer& layer) {
  // A layer that depends on the canvas ignores its own zoom here, so one unscaled entry per turn
  // serves it at every size.
  const bool unscaled = DependsOnCanvas(layer);
  return Picture(layer.picture_path, unscaled ? kUnscaled : layer.picture.zoom,
                 layer.picture.rotate_flip);
}

QImage PassCache::Impl::Picture(const QString& path, int zoom, int rotate_flip) {
  // Stamped before the decode: if the file changes in between, the picture is stored under the old
  // stamp and the next lookup misses it.
  const PictureKey key{StampOf(path), zoom, rotate_flip};
  {
    // Held for the lookup only, so a slow decode does not block other threads. Two threads may
    // decode the same picture at once; the later insert then replaces the earlier one.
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
  // Outdated entries go before the budget check, so their bytes do not crowd out the new picture.
  ForgetPictureLocked(key.file);
  // A picture that does not fit is still returned, only not kept; no other entry is evicted to
  // make room for it.
  if (!prepared.isNull() && BytesLocked() + prepared.sizeInBytes() <= budget_) {
    pictures_.insert(key, prepared);
  }
  return prepared;
}

std::shared_ptr<const PreparedLayers> PassCache::Impl::ListedLayers(
    const QVector<PassLayer>& layers, const PrepareOptions& options) {
  // Taken before PreparedLayers is built, so a picture file that changes during that work fails
  // the comparison on the next call.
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
  // Of two threads that built a set at the same time, the later one's is kept. The other set lives
  // on through the shared pointer its caller holds.
  const QMutexLocker lock(&mutex_);
  listed_set_ = ListedSet{layers, pictures, options.random_seed, set};
  return set;
}

QImage PassCache::Impl::ListedCanvas(const PassInput& input, QVector<CutMark>* cut) {
  const FileStamp main = StampOf(input.main_image_path);
  const QMutexLocker lock(&mutex_);
  if (listed_.canvas.isNull() || !(listed_.main == main) || listed_.layers != input.layers) {
    return {};
  }
  // Compared last because it asks the disk about each picture file, which is needless once the
  // main image or the layers differ.
  if (listed_.pictures != PictureStamps(input.layers)) return {};
  if (cut) *cut = listed_.cut;
  return listed_.canvas;
}

void PassCache::Impl::KeepListed(const PassInput& input, const QImage& canvas,
                                 const QVector<CutMark>& cut) {
  Listed listed{StampOf(input.main_image_path), input.layers, PictureStamps(input.layers), canvas,
                cut};
  const QMutexLocker lock(&mutex_);
  // Dropped before any of the returns below, so a canvas that is not kept leaves no older one in
  // its place, and BytesLocked then counts the pictures alone.
  listed_ = {};
  if (canvas.isNull()) {
    buffers_.Clear();
    return;
  }
  // The same path with a new size or modification time counts as another main image too.
  if (!(listed.main == main_stamp_)) {
    // Everything kept belongs to the main image it was made for, and the budget follows it.
    pictures_.clear();
    buffers_.Clear();
    main_stamp_ = listed.main;
    // A canvas of 4000 x 3000 pixels at 4 bytes each takes 48,000,000 bytes and gives a budget of
    // 72,000,000, which leaves 24,000,000 for pictures beside it.
    budget_ = static_cast<qint64>(kBudgetFactor * static_cast<double>(canvas.sizeInBytes()));
  }
  // Never for layers that land somewhere else on every draw.
  for (const PassLayer& layer : input.layers) {
    if (layer.kind == PassLayer::Kind::kPicture && layer.picture.placement == kRandomPlacement) {
      return;
    }
  }
  // The canvas goes before the pictures, which are dropped all at once. Callers still holding one
  // keep its pixels, since QImage shares them by reference count.
  if (BytesLocked() + canvas.sizeInBytes() > budget_) {
    pictures_.clear();
    // Only possible when the main image is unchanged but its canvas has grown past the budget set
    // from an earlier one.
    if (canvas.sizeInBytes() > budget_) return;
  }
  listed_ = std::move(listed);
}

qint64 PassCache::Impl::Bytes() const {
  const QMutexLocker lock(&mutex_);
  // Spare copy buffers are reported here but left out of BytesLocked, so they never use up the
  // budget.
  return BytesLocked() + buffers_.SpareBytes();
}

qint64 PassCache::Impl::BytesLocked() const {
  qint64 bytes = listed_.canvas.sizeInBytes();
  for (const QImage& picture : pictures_) bytes += picture.sizeInBytes();
  return bytes;
}

void PassCache::Impl::ForgetPictureLocked(const FileStamp& now) {
  // Entries of the same file as it stood before; other zooms of the file as it stands stay.
  pictures_.removeIf([&now](const auto& entry) {
    return entry.key().file.path == now.path && !(entry.key().file == now);
  });
}
