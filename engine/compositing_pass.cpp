#include "engine/compositing_pass.h"

#include <QHash>

#include "engine/image_codec.h"
#include "engine/picture_stamp.h"
#include "engine/stamping.h"
#include "engine/text_stamp.h"

namespace {

class PictureFiles {
 public:
  const QImage& Get(const QString& path) {
    auto found = decoded_.find(path);
    if (found == decoded_.end()) found = decoded_.insert(path, DecodeImageFile(path));
    return *found;
  }

 private:
  QHash<QString, QImage> decoded_;
};

void DrawLayer(QImage& canvas, const PassLayer& layer, PictureFiles& pictures) {
  if (layer.kind == PassLayer::Kind::kText) {
    StampText(canvas, layer.text);
  } else {
    StampPicture(canvas, pictures.Get(layer.picture_path), layer.picture);
  }
}

}  // namespace

QImage RunCompositingPass(const PassInput& input, const PassProgress& progress,
                          const std::atomic<bool>* stop) {
  const auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
  const int maximum = static_cast<int>(input.layers.size()) + 1;
  QImage canvas = MakeCanvas(DecodeImageFile(input.main_image_path));
  PictureFiles pictures;
  int position = 0;
  for (const PassLayer& layer : input.layers) {
    if (stopped()) return {};
    DrawLayer(canvas, layer, pictures);
    if (progress) progress(++position, maximum);
  }
  if (stopped()) return {};
  if (input.edited) DrawLayer(canvas, *input.edited, pictures);
  if (progress) progress(++position, maximum);
  return canvas;
}
