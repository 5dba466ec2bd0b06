// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QRandomGenerator>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <optional>

#include "engine/pass_input.h"

class PassCache;

/// Called after each layer with the position (1..maximum) and maximum (layers + 1, counting the
/// edited layer's step).
using PassProgress = std::function<void(int position, int maximum)>;

/// How a pass runs, apart from what it draws. The defaults are the program's.
struct PassOptions {
  /// Decodes and scales the pictures while the calling thread decodes the main image; a busy pool
  /// leaves them to the calling thread. None: the calling thread does it all.
  QThreadPool* pool = nullptr;
  /// Seeds the anchors of random placements (10), which then repeat from pass to pass as they
  /// fall on photo 0 of a batch seeded alike; none: fresh anchors each pass.
  std::optional<quint32> random_seed;
};

/// Makes a pass's canvas from the main image's path, as MakeCanvas of its decode does; a caller
/// may hand out a canvas kept from an earlier pass over the same file instead.
using CanvasSource = std::function<QImage(const QString& main_image_path)>;

/// Decodes the main image, then draws every layer of the input, in order, then the edited layer,
/// through PreparedLayers (one set for the listed layers, one for the edited layer), decoding
/// each picture file once. Returns the canvas (32-bit premultiplied
/// ARGB), or a null image when the main image cannot be decoded or `stop` was set. A picture that
/// cannot be decoded and a text that cannot be drawn leave the image as it was. Checks `stop`
/// before the decode and between layers. Layers with a layout or a design size are placed on the
/// main image's size first (PlaceLayer); caption templates are filled in for the main image as
/// photo 0 of a batch (reading its metadata). `cut`, when given, receives the
/// layers the image shows less than half of, the edited layer counted as index layers.size().
/// Stateless; safe on any thread.
QImage RunCompositingPass(const PassInput& input, const PassProgress& progress = {},
                          const std::atomic<bool>* stop = nullptr, QVector<CutMark>* cut = nullptr,
                          const PassOptions& options = {});

/// RunCompositingPass with the canvas made by `canvas_source`. With a cache, the pictures, the
/// listed layers made ready and the main image with them drawn come from it where it holds them
/// and are kept in it (see PassCache); the result is the same.
QImage RunCompositingPassWith(const PassInput& input, const CanvasSource& canvas_source,
                              const PassProgress& progress = {},
                              const std::atomic<bool>* stop = nullptr, PassCache* cache = nullptr,
                              QVector<CutMark>* cut = nullptr, const PassOptions& options = {});
