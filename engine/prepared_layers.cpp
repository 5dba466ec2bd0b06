#include "engine/prepared_layers.h"

#include <QMutexLocker>
#include <QPainter>
#include <QRandomGenerator>
#include <algorithm>

#include "engine/font_lookup.h"
#include "engine/image_codec.h"
#include "engine/picture_stamp.h"
#include "engine/text_stamp.h"

namespace {

constexpr int kRandomPlacement = 10;

// The smallest rectangle that holds every pixel that is not fully clear; empty when none is.
QRect DrawnArea(const QImage& image) {
  int top = -1, bottom = -1, left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
    const auto* end = line + image.width();
    const auto* first = std::find_if(line, end, [](quint32 pixel) { return pixel != 0; });
    if (first == end) continue;
    const auto last =
        std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(first + 1),
                     [](quint32 pixel) { return pixel != 0; });
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, static_cast<int>(first - line));
    right = std::max(right, static_cast<int>(last.base() - line) - 1);
  }
  if (top < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

PreparedLayers::PreparedLayers(const QVector<PassLayer>& layers, qint64 stack_budget_bytes)
    : stack_budget_bytes_(stack_budget_bytes) {
  QHash<QString, QImage> decoded;
  layers_.reserve(layers.size());
  for (const PassLayer& source : layers) {
    Layer layer{source, {}, LayerState::kReady};
    if (source.kind == PassLayer::Kind::kText) {
      const TextStamp& text = source.text;
      if (text.size <= 0 || text.text.isEmpty()) {
        layer.state = LayerState::kNothingToDraw;
      } else {
        layer.source.text.family = ResolveFontFamily(text.family);
        if (layer.source.text.family.isEmpty()) layer.state = LayerState::kFontMissing;
      }
    } else {
      auto found = decoded.find(source.picture_path);
      if (found == decoded.end()) {
        found = decoded.insert(source.picture_path, DecodeImageFile(source.picture_path));
      }
      if (found->isNull()) {
        layer.state = LayerState::kPictureUnreadable;
      } else {
        layer.picture = PreparePicture(*found, source.picture.zoom, source.picture.rotate_flip);
        if (layer.picture.isNull()) layer.state = LayerState::kNothingToDraw;
      }
      // Random anchors differ from image to image, so they cannot be drawn once for all.
      if (source.picture.placement == kRandomPlacement) stackable_ = false;
    }
    layers_.append(std::move(layer));
  }
}

PreparedLayers::~PreparedLayers() = default;

void PreparedLayers::Draw(QImage& canvas) const {
  if (canvas.isNull()) return;
  const std::shared_ptr<const Stack> stack = StackFor(canvas.size());
  if (!stack) {
    DrawOneByOne(canvas);
    return;
  }
  QPainter painter(&canvas);
  for (const Patch& patch : *stack) painter.drawImage(patch.at, patch.pixels);
}

void PreparedLayers::DrawOneByOne(QImage& canvas) const {
  for (const Layer& layer : layers_) {
    if (layer.state == LayerState::kReady) DrawLayer(canvas, layer);
  }
}

void PreparedLayers::DrawLayer(QImage& canvas, const Layer& layer) const {
  if (layer.source.kind == PassLayer::Kind::kText) {
    StampText(canvas, layer.source.text);
  } else {
    DrawPreparedPicture(canvas, layer.picture, layer.source.picture, *QRandomGenerator::global());
  }
}

std::shared_ptr<const PreparedLayers::Stack> PreparedLayers::StackFor(const QSize& size) const {
  if (!stackable_) return {};
  QMutexLocker lock(&mutex_);
  const auto found = stacks_.constFind(size);
  if (found != stacks_.constEnd()) return *found;
  // A size met once is drawn layer by layer: a folder of all different sizes never pays for a
  // stack it uses only once.
  if (++sightings_[size] < 2) return {};
  // Drawing the stack needs a whole transparent canvas for a moment.
  const qint64 canvas_bytes = qint64{size.width()} * size.height() * 4;
  std::shared_ptr<const Stack> stack;
  if (stack_bytes_ + canvas_bytes <= stack_budget_bytes_) {
    Stack built = BuildStack(size);
    qint64 bytes = 0;
    for (const Patch& patch : built) bytes += patch.pixels.sizeInBytes();
    if (stack_bytes_ + bytes <= stack_budget_bytes_) {
      stack_bytes_ += bytes;
      stack = std::make_shared<const Stack>(std::move(built));
    }
  }
  stacks_.insert(size, stack);
  return stack;
}

PreparedLayers::Stack PreparedLayers::BuildStack(const QSize& size) const {
  QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
  if (canvas.isNull()) return {};
  canvas.fill(Qt::transparent);
  // Each layer alone, as drawn onto a clear canvas; clear again where it drew.
  Stack stack;
  for (const Layer& layer : layers_) {
    if (layer.state != LayerState::kReady) continue;
    DrawLayer(canvas, layer);
    const QRect area = DrawnArea(canvas);
    if (area.isEmpty()) continue;
    stack.append(Patch{area.topLeft(), canvas.copy(area)});
    for (int y = area.top(); y <= area.bottom(); ++y) {
      std::fill_n(reinterpret_cast<quint32*>(canvas.scanLine(y)) + area.left(), area.width(), 0u);
    }
  }
  return stack;
}
