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

constexpr int kTile = 64;
constexpr int kRandomPlacement = 10;

bool TileIsClear(const QImage& image, const QRect& tile) {
  for (int y = tile.top(); y <= tile.bottom(); ++y) {
    const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y)) + tile.left();
    if (std::any_of(line, line + tile.width(), [](quint32 pixel) { return pixel != 0; })) {
      return false;
    }
  }
  return true;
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
    if (layer.state != LayerState::kReady) continue;
    if (layer.source.kind == PassLayer::Kind::kText) {
      StampText(canvas, layer.source.text);
    } else {
      DrawPreparedPicture(canvas, layer.picture, layer.source.picture, *QRandomGenerator::global());
    }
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
  DrawOneByOne(canvas);

  // Keep each band's runs of tiles that hold any drawn pixel.
  Stack stack;
  for (int top = 0; top < size.height(); top += kTile) {
    const int height = std::min(kTile, size.height() - top);
    int run_left = -1;
    for (int left = 0; left <= size.width(); left += kTile) {
      const bool inside = left < size.width();
      const bool drawn =
          inside &&
          !TileIsClear(canvas, QRect(left, top, std::min(kTile, size.width() - left), height));
      if (drawn && run_left < 0) run_left = left;
      if (!drawn && run_left >= 0) {
        const QRect run(run_left, top, std::min(left, size.width()) - run_left, height);
        stack.append(Patch{run.topLeft(), canvas.copy(run)});
        run_left = -1;
      }
    }
  }
  return stack;
}
