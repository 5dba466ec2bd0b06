// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/batch_preview.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <numeric>

#include "batch/render_job.h"
#include "batch/render_options.h"
#include "batch/render_plan.h"
#include "document/cut_marks_note.h"
#include "engine/prepared_layers.h"
#include "engine/stamped_thumbnail.h"

// The layers made ready for the last request, reused while the list stays the same (their
// placements per photo size are kept in them). Used on the runner's one thread only.
class BatchPreview::Impl {
 public:
  std::shared_ptr<const PreparedLayers> Prepared(const QVector<PassLayer>& layers) {
    // The null check matters for an empty list: it equals the initial layers_, yet still needs a
    // first preparation before the pointer can be dereferenced.
    if (!prepared_ || layers != layers_) {
      PrepareOptions options;
      options.random_seed = kDefaultRenderSeed;  // random anchors fall where render puts them
      prepared_ = std::make_shared<const PreparedLayers>(layers, options);
      layers_ = layers;
    }
    return prepared_;
  }

 private:
  QVector<PassLayer> layers_;
  std::shared_ptr<const PreparedLayers> prepared_;
};

BatchPreview::BatchPreview(QObject* parent)
    : QObject(parent), d_(std::make_unique<Impl>()), stop_(std::make_shared<std::atomic<bool>>()) {
  // With one runner thread, requests take turns in Prepared(), which therefore needs no lock.
  runner_.setMaxThreadCount(1);
  thumbnails_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

BatchPreview::~BatchPreview() {
  *stop_ = true;
  // The task uses d_, thumbnails_ and this, so it must end before the members are destroyed.
  runner_.waitForDone();
}

void BatchPreview::Request(const QStringList& inputs, const QVector<PassLayer>& layers,
                           bool recursive) {
  *stop_ = true;
  // A new flag, since clearing the old one would revive the superseded request, which holds its
  // own pointer to it.
  stop_ = std::make_shared<std::atomic<bool>>(false);
  const quint64 generation = ++generation_;
  // Results come back through the owner's event loop, where a newer request drops them.
  const auto deliver = [this, generation](auto&& emit_it) {
    QMetaObject::invokeMethod(
        this,
        [this, generation, emit_it] {
          // If request 1 has posted a thumbnail when request 2 begins, the event compares 1 with 2
          // and emits nothing. Both accesses to generation_ are on the owner's thread, so it needs
          // no lock.
          if (generation == generation_) emit_it();
        },
        Qt::QueuedConnection);
  };
  (void)QtConcurrent::run(&runner_, [this, inputs, layers, recursive, stop = stop_, deliver] {
    // A request superseded while queued behind another ends here, before it lists any folder.
    if (*stop) return;
    QVector<RenderJob> photos = ListRenderInputs(inputs, recursive);
    if (photos.size() > kMaxPhotos) photos.resize(kMaxPhotos);
    QStringList paths;
    for (const RenderJob& photo : photos) paths << photo.input;
    // Posted before the thumbnails are begun, so the receiver knows the photos before an index
    // refers to them.
    deliver([this, paths] { emit Listed(paths); });
    if (*stop || photos.isEmpty()) return;
    const std::shared_ptr<const PreparedLayers> prepared = d_->Prepared(layers);
    QVector<int> indices(photos.size());
    std::iota(indices.begin(), indices.end(), 0);
    // Blocks the runner until the thumbnails are done, which keeps the locals captured by
    // reference alive and makes waiting for runner_ cover this pool too.
    QtConcurrent::blockingMap(&thumbnails_, indices, [&](int index) {
      if (*stop) return;
      const RenderJob& photo = photos[index];
      StampRequest request;
      request.input = photo.input;
      request.number = photo.number;
      request.random_key = RandomKeyOfPath(photo.input);
      const Result<StampedThumbnail> stamped = StampThumbnail(request, *prepared, kThumbnailBox);
      QImage thumbnail;
      QString note;
      if (stamped) {
        // Keeps the shape within the box: a 400x200 image becomes 200x100. On failure the image
        // stays null and only the note is filled.
        thumbnail =
            stamped->image.scaled(kThumbnailBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        note = CutMarksNote(prepared->Sources(), stamped->cut);
      } else {
        note = stamped.Why().detail;
      }
      deliver([this, index, thumbnail, note] { emit ThumbnailReady(index, thumbnail, note); });
    });
  });
}

void BatchPreview::WaitForIdle() { runner_.waitForDone(); }
