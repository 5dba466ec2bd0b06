// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QColorSpace>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "engine/layer_placement.h"
#include "engine/pass_input.h"
#include "engine/template_layers.h"

class QRandomGenerator;
class QThreadPool;

/// How a set of layers is made ready and drawn, apart from what it holds. The defaults are the
/// program's.
struct PrepareOptions {
  /// The rectangles kept for all canvas sizes together stay under this many bytes of pixels; 0
  /// keeps none (a set drawn once or twice).
  qint64 stack_budget_bytes = qint64{256} << 20;  // PreparedLayers::kDefaultStackBudget
  /// Turns and scales the pictures on this pool, which must have a thread free; none: on the
  /// calling thread alone.
  QThreadPool* pool = nullptr;
  /// A picture layer's picture as PictureSource makes it (null: unreadable); none: each file is
  /// decoded here, once.
  std::function<QImage(const PassLayer&)> picture_source;
  /// Seeds the anchors of random placements (10) for each photo from this and the photo's
  /// random_key, so that they repeat from run to run; none: fresh anchors on each canvas.
  std::optional<quint32> random_seed;
};

/// What one Draw may do beside drawing.
struct DrawControl {
  /// Random placements take their anchors from this; none: as PrepareOptions::random_seed says.
  QRandomGenerator* random = nullptr;
  /// Called after each layer with the number of layers done; false stops the draw there.
  std::function<bool(int done)> step;
};

/// One layer drawn alone onto a clear canvas, cut to the pixels it drew (32-bit premultiplied):
/// compositing a canvas's patches in order (source-over) draws what Draw draws.
struct LayerPatch {
  QPoint at;  ///< the top-left of the pixels on the canvas
  QImage pixels;
};

/// The generator of random anchors for the photo `key` names (TemplatePhoto::random_key) in a run
/// seeded with `seed`.
QRandomGenerator SeededRandom(quint32 seed, quint64 key);

/// The listed layers of a pass made ready to be drawn onto many images: font families resolved,
/// picture files decoded and scaled once. Layers whose place or size depends on the canvas
/// (layouts, fitting to a design size) are placed, and their pictures scaled, once per distinct
/// canvas size (while the placements kept stay within the budget). For a canvas size met a second
/// time, each layer is drawn once alone onto a clear canvas of that size and kept as the rectangle
/// it covers; later canvases of that size get those rectangles composited in order (source-over),
/// which blends as drawing the layer itself does, at a fraction of the cost of laying out and
/// filling text again. Other canvases get the layers drawn one by one, as the pass draws them.
/// Layers are drawn in the canvas's colour space (see LayerColour): for each space met, a
/// converted copy of the layers is made once. Random placements (10) take fresh anchors on each
/// canvas, unless seeded. Caption templates differ from photo to photo: they are filled in for the
/// photo and drawn in their place on each canvas, never kept as patches. This is the one code that
/// places and draws layers: the batch draws its list through it, the preview its listed rows and
/// its edited layer. Draw is safe on several threads at once.
class PreparedLayers {
 public:
  enum class LayerState {
    kReady,
    kNothingToDraw,  ///< a text with no characters or a size of 0 or less, a picture zoomed to 0
    kPictureUnreadable,  ///< the picture file is missing or no image
    kFontMissing,        ///< no installed family stands for the requested one
  };

  /// The rectangles kept for all sizes together stay under this many bytes of pixels.
  static constexpr qint64 kDefaultStackBudget = qint64{256} << 20;

  /// Decodes each picture file once (or takes it from options.picture_source). Needs a
  /// QGuiApplication (fonts).
  explicit PreparedLayers(const QVector<PassLayer>& layers, const PrepareOptions& options = {});
  ~PreparedLayers();
  PreparedLayers(const PreparedLayers&) = delete;
  PreparedLayers& operator=(const PreparedLayers&) = delete;

  int LayerCount() const;
  LayerState State(int index) const;

  /// Draws every layer, in order, onto a canvas as MakeCanvas makes it (32-bit premultiplied),
  /// caption templates filled in for `photo`. False when control.step stopped it (the layers
  /// before the stop are drawn). A canvas drawn from kept rectangles reports one step, at the end.
  bool Draw(QImage& canvas, const TemplatePhoto& photo = {}, const DrawControl& control = {}) const;

  /// The parts of a canvas of this size that Draw can change, one per
  /// layer that may draw, found without drawing (PlacedLayerReach: the whole canvas for turned,
  /// tiled and randomly placed marks).
  QVector<QRect> Reaches(const QSize& size, const TemplatePhoto& photo = {}) const;
  /// What Draw would draw onto a canvas of this size in the colour space `space`, as patches in
  /// layer order (the kept rectangles where there are some, caption templates filled in for
  /// `photo`, random anchors as Draw takes them): for drawing onto part of a picture only. None
  /// when the memory for drawing them lacks.
  std::optional<QVector<LayerPatch>> Patches(const QSize& size, const QColorSpace& space,
                                             const TemplatePhoto& photo = {}) const;

  /// The layers, in order, that a canvas of this size would show less than half of (caption
  /// templates as filled in for `photo`).
  QVector<CutMark> CutLayers(const QSize& size, const TemplatePhoto& photo = {}) const;
  /// True when a layer is a caption template.
  bool HasTemplates() const;
  /// The layers as given (families resolved), in order.
  const QVector<PassLayer>& Sources() const;

 private:
  class Impl;  // the layers, their placements per canvas size, the kept rectangles
  std::unique_ptr<const Impl> impl_;
};
