// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/prepared_layers.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <memory>
#include <optional>

#include "engine/canvas_memory.h"
#include "engine/compositing_pass.h"
#include "engine/drawn_area.h"
#include "engine/font_lookup.h"
#include "engine/image_codec.h"
#include "engine/layer_colour.h"
#include "engine/layer_turn.h"
#include "engine/picture_stamp.h"
#include "engine/placed_layer_drawing.h"

QRandomGenerator SeededRandom(quint32 seed, quint64 key) {
  const quint32 sequence[] = {seed, static_cast<quint32>(key), static_cast<quint32>(key >> 32)};
  return QRandomGenerator(std::begin(sequence), std::end(sequence));
}

namespace {

// Draws the layer alone onto the clear canvas and takes it off again: the pixels it drew, or none.
std::optional<LayerPatch> TakeLayer(QImage& canvas, const PlacedLayer& placed,
                                    QRandomGenerator& random) {
  DrawPlacedLayer(canvas, placed, random);
  const QRect area = DrawnArea(canvas, PlacedLayerReach(canvas, placed));
  if (area.isEmpty()) return std::nullopt;
  LayerPatch patch{area.topLeft(), canvas.copy(area)};
  for (int y = area.top(); y <= area.bottom(); ++y) {
    std::fill_n(reinterpret_cast<quint32*>(canvas.scanLine(y)) + area.left(), area.width(), 0u);
  }
  return patch;
}

}  // namespace

// The layers made ready, and what is kept per canvas size. A converted copy for a colour space
// is an Impl of its own, drawn as it is.
class PreparedLayers::Impl {
 public:
  Impl(const QVector<PassLayer>& layers, const PrepareOptions& options);
  Impl(const Impl& source, const LayerColour& colour);

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  LayerState State(int index) const { return layers_.at(index).state; }
  bool HasTemplates() const { return has_templates_; }
  const QVector<PassLayer>& Sources() const { return sources_; }
  bool Draw(QImage& canvas, const TemplatePhoto& photo, const DrawControl& control) const;
  QVector<CutMark> CutLayers(const QSize& size, const TemplatePhoto& photo) const;
  QVector<QRect> Reaches(const QSize& size, const TemplatePhoto& photo) const;
  std::optional<QVector<LayerPatch>> Patches(const QSize& size, const QColorSpace& space,
                                             const TemplatePhoto& photo) const;

 private:
  struct Layer {
    PassLayer source;  ///< the family resolved for texts
    QImage picture;    ///< for pictures, as PictureSource makes it
    LayerState state = LayerState::kReady;
  };
  /// Every layer placed on one canvas size, in layer order.
  struct Placement {
    QVector<PlacedLayer> layers;
    QVector<CutMark> cut;
  };
  struct Patch {
    QPoint at;
    QImage pixels;
    int live = -1;  ///< a caption template's layer, drawn in this place for each photo
  };
  using Stack = QVector<Patch>;  ///< one patch per layer that draws, in layer order
  struct SizeEntry {
    std::shared_ptr<const Placement> placement;  ///< null until placed (or over the budget)
    int sightings = 0;
    bool building = false;
    bool decided = false;
    std::shared_ptr<const Stack> stack;  ///< when decided; null: draw layer by layer
  };

  /// The layers converted for the canvas's colour space; null when they need no conversion.
  const Impl* ForColourSpace(const QColorSpace& space) const;
  bool DrawOneByOne(QImage& canvas, const Placement& placement, const TemplatePhoto& photo,
                    const DrawControl& control) const;
  void DrawTemplate(QImage& canvas, int index, const TemplatePhoto& photo) const;
  std::shared_ptr<const Placement> PlacementFor(const QSize& size) const;
  Placement Place(const QSize& size) const;
  std::shared_ptr<const Stack> StackFor(const QSize& size, const Placement& placement) const;
  Stack BuildStack(const QSize& size, const Placement& placement) const;
  /// Layer `index` as drawn for this photo: a caption template filled in and placed anew.
  PlacedLayer PlacedFor(const Placement& placement, int index, const QSize& size,
                        const TemplatePhoto& photo) const;

  QVector<Layer> layers_;
  QVector<PassLayer> sources_;
  bool stackable_ = true;
  bool has_templates_ = false;
  qint64 stack_budget_bytes_;
  std::optional<quint32> random_seed_;
  bool in_canvas_space_ = false;  ///< a converted copy, drawn as it is

  mutable QMutex mutex_;
  mutable QHash<QSize, SizeEntry> sizes_;
  mutable qint64 stack_bytes_ = 0;
  /// Converted copies by the ICC profile of their space; entries are never removed.
  mutable QHash<QByteArray, std::shared_ptr<const Impl>> spaces_;
};

PreparedLayers::PreparedLayers(const QVector<PassLayer>& layers, const PrepareOptions& options)
    : impl_(std::make_unique<const Impl>(layers, options)) {}

PreparedLayers::~PreparedLayers() = default;

int PreparedLayers::LayerCount() const { return impl_->LayerCount(); }

PreparedLayers::LayerState PreparedLayers::State(int index) const { return impl_->State(index); }

bool PreparedLayers::Draw(QImage& canvas, const TemplatePhoto& photo,
                          const DrawControl& control) const {
  return impl_->Draw(canvas, photo, control);
}

QVector<CutMark> PreparedLayers::CutLayers(const QSize& size, const TemplatePhoto& photo) const {
  return impl_->CutLayers(size, photo);
}

QVector<QRect> PreparedLayers::Reaches(const QSize& size, const TemplatePhoto& photo) const {
  return impl_->Reaches(size, photo);
}

std::optional<QVector<LayerPatch>> PreparedLayers::Patches(const QSize& size,
                                                           const QColorSpace& space,
                                                           const TemplatePhoto& photo) const {
  return impl_->Patches(size, space, photo);
}

bool PreparedLayers::HasTemplates() const { return impl_->HasTemplates(); }

const QVector<PassLayer>& PreparedLayers::Sources() const { return impl_->Sources(); }

PreparedLayers::Impl::Impl(const QVector<PassLayer>& layers, const PrepareOptions& options)
    : stack_budget_bytes_(options.stack_budget_bytes), random_seed_(options.random_seed) {
  const auto& picture_source = options.picture_source;
  QHash<QString, QImage> decoded;
  QVector<int> pictures;  // the layers whose picture is made ready below
  layers_.reserve(layers.size());
  for (const PassLayer& source : layers) {
    Layer layer{source, {}, LayerState::kReady};
    const bool sized_by_layout = source.layout && source.layout->size > 0;
    if (source.kind == PassLayer::Kind::kText) {
      const TextStamp& text = source.text;
      if ((text.size <= 0 && !sized_by_layout) || text.text.isEmpty()) {
        layer.state = LayerState::kNothingToDraw;
      } else {
        layer.source.text.family = ResolveFontFamily(text.family);
        layer.source.text.family_resolved = true;
        if (layer.source.text.family.isEmpty()) layer.state = LayerState::kFontMissing;
      }
      if (IsTemplateLayer(source)) has_templates_ = true;
    } else if (picture_source) {
      // Taken from the caller's pictures below; unreadable ones are known then.
      pictures.append(static_cast<int>(layers_.size()));
      if (source.picture.placement == kRandomPlacement) stackable_ = false;
    } else {
      auto found = decoded.find(source.picture_path);
      if (found == decoded.end()) {
        found = decoded.insert(source.picture_path, DecodeImageFile(source.picture_path));
      }
      if (found->isNull()) {
        layer.state = LayerState::kPictureUnreadable;
      } else {
        pictures.append(static_cast<int>(layers_.size()));
      }
      // Random anchors differ from image to image, so they cannot be drawn once for all.
      if (source.picture.placement == kRandomPlacement) stackable_ = false;
    }
    sources_.append(layer.source);
    layers_.append(std::move(layer));
  }
  // Each picture is turned, scaled and converted on its own, so several at once.
  Layer* const prepared = layers_.data();
  const auto prepare = [&decoded, &picture_source, prepared](int index) {
    Layer& layer = prepared[index];
    const PassLayer& source = layer.source;
    if (picture_source) {
      layer.picture = picture_source(source);
      if (layer.picture.isNull()) {
        layer.state = LayerState::kPictureUnreadable;
        return;
      }
    } else {
      layer.picture = PictureSource(source, decoded.value(source.picture_path));
    }
    // A source that depends on the canvas is still unscaled: its zoom has not been applied.
    const bool sized_by_layout = source.layout && source.layout->size > 0;
    const bool zoomed_away = DependsOnCanvas(source) && !sized_by_layout &&
                             ZoomedSize(layer.picture.size(), source.picture.zoom).isEmpty();
    if (layer.picture.isNull() || zoomed_away) layer.state = LayerState::kNothingToDraw;
  };
  if (options.pool && pictures.size() > 1) {
    QtConcurrent::blockingMap(options.pool, pictures, prepare);
  } else {
    for (const int index : pictures) prepare(index);
  }
}

PreparedLayers::Impl::Impl(const Impl& source, const LayerColour& colour)
    : layers_(source.layers_),
      sources_(source.sources_),
      stackable_(source.stackable_),
      has_templates_(source.has_templates_),
      stack_budget_bytes_(source.stack_budget_bytes_),
      random_seed_(source.random_seed_),
      in_canvas_space_(true) {
  for (Layer& layer : layers_) {
    layer.source = colour.Converted(layer.source);
    layer.picture = colour.Converted(layer.picture);
  }
}

const PreparedLayers::Impl* PreparedLayers::Impl::ForColourSpace(const QColorSpace& space) const {
  const LayerColour colour(space);
  const bool converts =
      colour.ConvertsText() || std::any_of(layers_.begin(), layers_.end(), [&](const Layer& layer) {
        return colour.ConvertsPicture(layer.picture);
      });
  if (!converts) return nullptr;
  const QByteArray key = colour.Space().iccProfile();
  QMutexLocker lock(&mutex_);
  std::shared_ptr<const Impl>& converted = spaces_[key];
  if (!converted) converted = std::make_shared<const Impl>(*this, colour);
  return converted.get();
}

bool PreparedLayers::Impl::Draw(QImage& canvas, const TemplatePhoto& photo,
                                const DrawControl& control) const {
  if (canvas.isNull()) return true;
  const Impl* converted = in_canvas_space_ ? nullptr : ForColourSpace(canvas.colorSpace());
  if (converted) return converted->Draw(canvas, photo, control);
  const std::shared_ptr<const Placement> placement = PlacementFor(canvas.size());
  const std::shared_ptr<const Stack> stack = StackFor(canvas.size(), *placement);
  if (!stack) return DrawOneByOne(canvas, *placement, photo, control);
  QPainter painter(&canvas);
  for (const Patch& patch : *stack) {
    if (patch.live < 0) {
      painter.drawImage(patch.at, patch.pixels);
      continue;
    }
    painter.end();  // the template draws with painters of its own
    DrawTemplate(canvas, patch.live, photo);
    painter.begin(&canvas);
  }
  painter.end();
  return !control.step || control.step(LayerCount());
}

QVector<CutMark> PreparedLayers::Impl::CutLayers(const QSize& size,
                                                 const TemplatePhoto& photo) const {
  QVector<CutMark> cut = PlacementFor(size)->cut;
  if (!has_templates_) return cut;
  // Templates are measured with their text for this photo.
  cut.removeIf([this](const CutMark& mark) { return IsTemplateLayer(layers_[mark.index].source); });
  for (int i = 0; i < LayerCount(); ++i) {
    if (layers_[i].state != LayerState::kReady || !IsTemplateLayer(layers_[i].source)) continue;
    const PlacedLayer placed = PlaceLayer(ExpandedLayer(layers_[i].source, photo), QImage(), size);
    if (const std::optional<CutMark> mark = CutOf(placed, i, size)) cut.append(*mark);
  }
  std::sort(cut.begin(), cut.end(),
            [](const CutMark& a, const CutMark& b) { return a.index < b.index; });
  return cut;
}

bool PreparedLayers::Impl::DrawOneByOne(QImage& canvas, const Placement& placement,
                                        const TemplatePhoto& photo,
                                        const DrawControl& control) const {
  // Random placements take fresh anchors on each canvas, or the seed's for this photo.
  QRandomGenerator own = random_seed_ ? SeededRandom(*random_seed_, photo.random_key)
                                      : QRandomGenerator::securelySeeded();
  QRandomGenerator& random = control.random ? *control.random : own;
  for (int i = 0; i < LayerCount(); ++i) {
    if (layers_[i].state == LayerState::kReady) {
      if (IsTemplateLayer(layers_[i].source)) {
        DrawTemplate(canvas, i, photo);
      } else {
        DrawPlacedLayer(canvas, placement.layers[i], random);
      }
    }
    if (control.step && !control.step(i + 1)) return false;
  }
  return true;
}

// A caption template, filled in and placed for this photo and canvas.
void PreparedLayers::Impl::DrawTemplate(QImage& canvas, int index,
                                        const TemplatePhoto& photo) const {
  const PlacedLayer placed =
      PlaceLayer(ExpandedLayer(layers_[index].source, photo), QImage(), canvas.size());
  QRandomGenerator unused_random;  // texts have no random placement
  DrawPlacedLayer(canvas, placed, unused_random);
}

PreparedLayers::Impl::Placement PreparedLayers::Impl::Place(const QSize& size) const {
  Placement placement;
  placement.layers.reserve(layers_.size());
  for (int i = 0; i < LayerCount(); ++i) {
    const Layer& layer = layers_[i];
    if (layer.state != LayerState::kReady) {
      placement.layers.append(PlacedLayer{layer.source, {}, {}, {}});
      continue;
    }
    placement.layers.append(PlaceLayer(layer.source, layer.picture, size));
    if (const std::optional<CutMark> cut = CutOf(placement.layers.last(), i, size)) {
      placement.cut.append(*cut);
    }
  }
  return placement;
}

std::shared_ptr<const PreparedLayers::Impl::Placement> PreparedLayers::Impl::PlacementFor(
    const QSize& size) const {
  {
    QMutexLocker lock(&mutex_);
    const auto found = sizes_.constFind(size);
    if (found != sizes_.constEnd() && found->placement) return found->placement;
  }
  // Placed outside the lock; two threads meeting a new size at once both place it.
  auto placement = std::make_shared<const Placement>(Place(size));
  qint64 bytes = 0;
  for (int i = 0; i < LayerCount(); ++i) {
    if (DependsOnCanvas(layers_[i].source)) bytes += placement->layers[i].picture.sizeInBytes();
  }
  QMutexLocker lock(&mutex_);
  SizeEntry& entry = sizes_[size];
  if (entry.placement) return entry.placement;
  if (stack_bytes_ + bytes > stack_budget_bytes_) return placement;
  stack_bytes_ += bytes;
  entry.placement = placement;
  return placement;
}

std::shared_ptr<const PreparedLayers::Impl::Stack> PreparedLayers::Impl::StackFor(
    const QSize& size, const Placement& placement) const {
  if (!stackable_) return {};
  {
    QMutexLocker lock(&mutex_);
    SizeEntry& entry = sizes_[size];
    if (entry.decided) return entry.stack;
    // A size met once is drawn layer by layer: a folder of all different sizes never pays for
    // patches it uses only once. While another thread builds them, this one draws on.
    if (entry.building || ++entry.sightings < 2) return {};
    // Building needs a whole clear canvas for a moment.
    const qint64 canvas_bytes = qint64{size.width()} * size.height() * 4;
    if (stack_bytes_ + canvas_bytes > stack_budget_bytes_) {
      entry.decided = true;
      return {};
    }
    entry.building = true;
  }
  Stack built = BuildStack(size, placement);
  qint64 bytes = 0;
  for (const Patch& patch : built) bytes += patch.pixels.sizeInBytes();

  QMutexLocker lock(&mutex_);
  SizeEntry& entry = sizes_[size];
  entry.building = false;
  entry.decided = true;
  if (stack_bytes_ + bytes <= stack_budget_bytes_) {
    stack_bytes_ += bytes;
    entry.stack = std::make_shared<const Stack>(std::move(built));
  }
  return entry.stack;
}

PreparedLayers::Impl::Stack PreparedLayers::Impl::BuildStack(const QSize& size,
                                                             const Placement& placement) const {
  QImage canvas = ClearCanvas(size);
  if (canvas.isNull()) return {};
  // Each layer alone, as drawn onto a clear canvas; clear again where it drew. No layer here has
  // a random placement (those are never stacked), so the generator is never drawn from.
  QRandomGenerator unused_random;
  Stack stack;
  for (int i = 0; i < LayerCount(); ++i) {
    if (layers_[i].state != LayerState::kReady) continue;
    if (IsTemplateLayer(layers_[i].source)) {
      stack.append(Patch{{}, {}, i});
      continue;
    }
    std::optional<LayerPatch> patch = TakeLayer(canvas, placement.layers[i], unused_random);
    if (patch) stack.append(Patch{patch->at, std::move(patch->pixels)});
  }
  return stack;
}

PlacedLayer PreparedLayers::Impl::PlacedFor(const Placement& placement, int index,
                                            const QSize& size, const TemplatePhoto& photo) const {
  if (!IsTemplateLayer(layers_[index].source)) return placement.layers[index];
  return PlaceLayer(ExpandedLayer(layers_[index].source, photo), QImage(), size);
}

QVector<QRect> PreparedLayers::Impl::Reaches(const QSize& size, const TemplatePhoto& photo) const {
  // A canvas whose pages are never touched: reaches are measured on it, nothing is drawn.
  const QImage canvas = ClearCanvas(size);
  if (canvas.isNull()) return {QRect(QPoint(), size)};
  const std::shared_ptr<const Placement> placement = PlacementFor(size);
  QVector<QRect> reaches;
  for (int i = 0; i < LayerCount(); ++i) {
    if (layers_[i].state != LayerState::kReady) continue;
    const QRect reach = PlacedLayerReach(canvas, PlacedFor(*placement, i, size, photo));
    if (!reach.isEmpty()) reaches.append(reach);
  }
  return reaches;
}

std::optional<QVector<LayerPatch>> PreparedLayers::Impl::Patches(const QSize& size,
                                                                 const QColorSpace& space,
                                                                 const TemplatePhoto& photo) const {
  const Impl* converted = in_canvas_space_ ? nullptr : ForColourSpace(space);
  if (converted) return converted->Patches(size, space, photo);
  const std::shared_ptr<const Placement> placement = PlacementFor(size);
  const std::shared_ptr<const Stack> stack = StackFor(size, *placement);
  QImage canvas;  // made when a layer must be drawn here
  QRandomGenerator random = random_seed_ ? SeededRandom(*random_seed_, photo.random_key)
                                         : QRandomGenerator::securelySeeded();
  QVector<LayerPatch> patches;
  bool no_canvas = false;
  const auto take = [&](int index) {
    if (canvas.isNull()) canvas = ClearCanvas(size);
    no_canvas = no_canvas || canvas.isNull();
    if (no_canvas) return;
    std::optional<LayerPatch> patch =
        TakeLayer(canvas, PlacedFor(*placement, index, size, photo), random);
    if (patch) patches.append(std::move(*patch));
  };
  if (stack) {
    for (const Patch& patch : *stack) {
      if (patch.live < 0) {
        patches.append(LayerPatch{patch.at, patch.pixels});
      } else {
        take(patch.live);
      }
    }
  } else {
    for (int i = 0; i < LayerCount(); ++i) {
      if (layers_[i].state == LayerState::kReady) take(i);
    }
  }
  if (no_canvas) return std::nullopt;
  return patches;
}
