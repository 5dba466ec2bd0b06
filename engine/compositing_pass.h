#pragma once

#include <QImage>
#include <atomic>
#include <functional>

#include "engine/pass_input.h"

/// Called after each layer with the position (1..maximum) and maximum (layers + 1, counting the
/// edited layer's step).
using PassProgress = std::function<void(int position, int maximum)>;

/// Draws one layer of a pass onto the canvas: its text, or its picture as PreparePicture made it
/// (a null picture draws nothing). Safe on any thread.
void DrawPassLayer(QImage& canvas, const PassLayer& layer, const QImage& prepared_picture);

/// Draws every layer of the input, in order, then the edited layer, onto the main image, decoding
/// the main image once and each picture file once. Returns the canvas (32-bit premultiplied
/// ARGB), or a null image when the main image cannot be decoded or `stop` was set. A picture that
/// cannot be decoded and a text that cannot be drawn leave the image as it was. Checks `stop`
/// between layers. Stateless; safe on any thread.
QImage RunCompositingPass(const PassInput& input, const PassProgress& progress = {},
                          const std::atomic<bool>* stop = nullptr);
