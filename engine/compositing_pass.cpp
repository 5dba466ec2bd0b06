// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/compositing_pass.h"

#include <QFuture>
#include <QtConcurrent>
#include <memory>

#include "engine/image_codec.h"
#include "engine/pass_cache.h"
#include "engine/prepared_layers.h"
#include "engine/stamping.h"
#include "engine/template_layers.h"

namespace {

// The listed layers and the edited one made ready, each set through PreparedLayers.
struct PassSets {
  std::shared_ptr<const PreparedLayers> listed;  ///< null when the listed canvas is kept
  std::unique_ptr<PreparedLayers> edited;
};

PassSets PrepareSets(const PassInput& input, PassCache* cache, bool listed_kept,
                     const PassOptions& options) {
  PrepareOptions prepare;
  // A preview draws each set onto one canvas size at a time: no rectangles are kept.
  prepare.stack_budget_bytes = 0;
  // The sets are made on the pass's pool already, the pictures one after another.
  prepare.random_seed = options.random_seed;
  if (cache)
    prepare.picture_source = [cache](const PassLayer& layer) {
      return cache->PictureSourceOf(layer);
    };
  PassSets sets;
  if (!listed_kept) {
    sets.listed = cache ? cache->ListedLayers(input.layers, prepare)
                        : std::make_shared<const PreparedLayers>(input.layers, prepare);
  }
  if (input.edited) {
    sets.edited = std::make_unique<PreparedLayers>(QVector<PassLayer>{*input.edited}, prepare);
  }
  return sets;
}

}  // namespace

QImage RunCompositingPass(const PassInput& input, const PassProgress& progress,
                          const std::atomic<bool>* stop, QVector<CutMark>* cut,
                          const PassOptions& options) {
  return RunCompositingPassWith(
      input, [](const QString& path) { return MakeCanvas(DecodeImageFile(path)); }, progress, stop,
      nullptr, cut, options);
}

QImage RunCompositingPassWith(const PassInput& input, const CanvasSource& canvas_source,
                              const PassProgress& progress, const std::atomic<bool>* stop,
                              PassCache* cache, QVector<CutMark>* cut, const PassOptions& options) {
  const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  if (stopped()) return {};
  const int listed_count = static_cast<int>(input.layers.size());
  const int maximum = listed_count + 1;
  // The listed layers as the cache kept them from an earlier pass: only the edited one is drawn.
  // Layers an image shows less than half of; kept with the listed layers' canvas in the cache.
  QVector<CutMark> cut_marks;
  QImage listed = cache ? cache->ListedCanvas(input, &cut_marks) : QImage();
  const bool listed_kept = !listed.isNull();
  // The layers do not depend on the main image: their pictures are decoded and scaled on a pool
  // thread while this one decodes the main image (a busy pool runs them here when they are asked
  // for). The canvas is made on this thread, where the caller keeps and frees it.
  const auto prepare = [&input, cache, listed_kept, &options] {
    return PrepareSets(input, cache, listed_kept, options);
  };
  QFuture<PassSets> preparing;
  if (options.pool) preparing = QtConcurrent::run(options.pool, prepare);
  QImage canvas = listed_kept ? std::move(listed) : canvas_source(input.main_image_path);
  const PassSets sets = options.pool ? preparing.takeResult() : prepare();
  if (canvas.isNull()) {
    if (cache) cache->KeepListed(input, canvas);  // a main image gone keeps nothing
    if (progress) progress(maximum, maximum);     // the pass has ended all the same
    return {};
  }
  if (stopped()) return {};
  QRandomGenerator random = options.random_seed ? SeededRandom(*options.random_seed, 0)
                                                : QRandomGenerator::securelySeeded();
  // Caption templates are filled in for the main image, as the first photo of a batch; its
  // metadata is read when the first template asks for it.
  std::optional<TemplatePhoto> photo;
  const auto photo_for = [&](const PreparedLayers& set) {
    if (!photo && set.HasTemplates()) photo = PhotoAt(input.main_image_path, canvas.size());
    return photo.value_or(TemplatePhoto());
  };
  if (listed_kept) {
    if (progress) progress(listed_count, maximum);
  } else {
    DrawControl control;
    control.random = &random;
    control.step = [&](int done) {
      if (progress) progress(done, maximum);
      return !stopped();
    };
    if (listed_count > 0 && !sets.listed->Draw(canvas, photo_for(*sets.listed), control)) return {};
    if (stopped()) return {};
    cut_marks = sets.listed->CutLayers(canvas.size(), photo_for(*sets.listed));
    if (cache) cache->KeepListed(input, canvas, cut_marks);
  }
  if (sets.edited) {
    // The edited layer is drawn on a copy, in a buffer used before, when the cache keeps this one.
    if (cache && !canvas.isDetached()) canvas = cache->DrawableCopy(canvas);
    const TemplatePhoto edited_photo = photo_for(*sets.edited);
    sets.edited->Draw(canvas, edited_photo, DrawControl{&random, {}});
    for (CutMark mark : sets.edited->CutLayers(canvas.size(), edited_photo)) {
      mark.index = listed_count;
      cut_marks.append(mark);
    }
  }
  if (progress) progress(maximum, maximum);
  if (cut) *cut = cut_marks;
  return canvas;
}
