// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/compositing_pass.h"

#include <QFuture>
#include <QHash>
#include <QtConcurrent>

#include "engine/image_codec.h"
#include "engine/layer_colour.h"
#include "engine/layer_placement.h"
#include "engine/layer_turn.h"
#include "engine/pass_cache.h"
#include "engine/picture_stamp.h"
#include "engine/placed_layer_drawing.h"
#include "engine/stamping.h"
#include "engine/template_layers.h"
#include "engine/text_effects.h"

namespace {

// Each picture layer's overlay as PictureSource makes it (null for texts and for pictures that
// cannot be decoded), in layer order, the edited layer last; each file is decoded once, or taken
// from the cache. With `edited_only`, the listed layers get null entries. Stops early, leaving the
// rest out, when `stopped` says so.
QVector<QImage> PreparePictures(const PassInput& input, const std::function<bool()>& stopped,
                                PassCache* cache, bool edited_only) {
  QHash<QString, QImage> decoded;
  QVector<QImage> prepared;
  const auto prepare = [&](const PassLayer& layer) {
    if (layer.kind != PassLayer::Kind::kPicture) {
      prepared.append(QImage());
      return;
    }
    if (cache) {
      prepared.append(cache->PictureSourceOf(layer));
      return;
    }
    auto found = decoded.find(layer.picture_path);
    if (found == decoded.end()) {
      found = decoded.insert(layer.picture_path, DecodeImageFile(layer.picture_path));
    }
    prepared.append(PictureSource(layer, *found));
  };
  prepared.reserve(input.layers.size() + 1);
  for (const PassLayer& layer : input.layers) {
    if (stopped()) return prepared;
    if (edited_only) {
      prepared.append(QImage());
    } else {
      prepare(layer);
    }
  }
  if (input.edited) prepare(*input.edited);
  return prepared;
}

}  // namespace

void DrawPassLayer(QImage& canvas, const PassLayer& layer, const QImage& prepared_picture,
                   QRandomGenerator& random) {
  if (layer.kind == PassLayer::Kind::kText) {
    StampTextWithEffects(canvas, layer.text, layer.effects);
  } else {
    DrawPreparedPicture(canvas, prepared_picture, layer.picture, random);
  }
}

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
  const std::function<bool()> stopped = [stop] {
    return stop && stop->load(std::memory_order_relaxed);
  };
  if (stopped()) return {};
  const int maximum = static_cast<int>(input.layers.size()) + 1;
  // The listed layers as the cache kept them from an earlier pass: only the edited one is drawn.
  // Layers an image shows less than half of; kept with the listed layers' canvas in the cache.
  QVector<CutMark> cut_marks;
  const bool notes_cut = cut || cache;
  QImage listed = cache ? cache->ListedCanvas(input, &cut_marks) : QImage();
  const bool listed_kept = !listed.isNull();
  // The pictures do not depend on the main image: they are decoded and scaled on a pool thread
  // while this one decodes the main image (a busy pool runs them here when they are asked for).
  // The canvas is made on this thread, where the caller keeps and frees it.
  QFuture<QVector<QImage>> prepared =
      QtConcurrent::run(options.pool, [&input, &stopped, cache, listed_kept] {
        return PreparePictures(input, stopped, cache, listed_kept);
      });
  QImage canvas = listed_kept ? std::move(listed) : canvas_source(input.main_image_path);
  const QVector<QImage> pictures = prepared.takeResult();
  // Layers are drawn in the main image's colour space.
  const LayerColour colour(canvas.colorSpace());
  QRandomGenerator random = options.random_seed ? QRandomGenerator(*options.random_seed)
                                                : QRandomGenerator::securelySeeded();
  // Caption templates are filled in for the main image, as the first photo of a batch; its
  // metadata is read when the first template asks for it.
  std::optional<TemplatePhoto> photo;
  // Each layer is placed on the canvas first (layouts, design sizes); a cut one is noted.
  const auto draw = [&](const PassLayer& given, const QImage& picture_source, int index) {
    const bool is_template = IsTemplateLayer(given);
    if (is_template && !photo) photo = PhotoAt(input.main_image_path, canvas.size());
    const PassLayer expanded = is_template ? ExpandedLayer(given, *photo) : PassLayer();
    const PassLayer& layer = is_template ? expanded : given;
    if (!DependsOnCanvas(layer) && !notes_cut && !TurnsOrTiles(layer.effects)) {
      DrawPassLayer(canvas, colour.Converted(layer), colour.Converted(picture_source), random);
      return;
    }
    const PlacedLayer placed = PlaceLayer(layer, picture_source, canvas.size());
    PlacedLayer drawn = placed;
    drawn.layer = colour.Converted(placed.layer);
    drawn.picture = colour.Converted(placed.picture);
    DrawPlacedLayer(canvas, drawn, random);
    if (!notes_cut) return;
    if (const std::optional<CutMark> mark = CutOf(placed, index, canvas.size())) {
      cut_marks.append(*mark);
    }
  };
  int position = 0;
  if (listed_kept) {
    position = static_cast<int>(input.layers.size());
    if (progress) progress(position, maximum);
  } else {
    for (const PassLayer& layer : input.layers) {
      if (stopped()) return {};
      draw(layer, pictures.at(position), position);
      ++position;
      if (progress) progress(position, maximum);
    }
  }
  if (stopped()) return {};
  if (cache && !listed_kept) cache->KeepListed(input, canvas, cut_marks);
  // The edited layer is drawn on a copy, in a buffer used before, when the cache keeps this one.
  if (cache && input.edited && !canvas.isDetached()) canvas = cache->DrawableCopy(canvas);
  if (input.edited) draw(*input.edited, pictures.at(position), position);
  if (progress) progress(position + 1, maximum);
  if (cut) *cut = cut_marks;
  return canvas;
}
