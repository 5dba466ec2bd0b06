// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/layer_colour.h"

namespace {

// Maps sRGB layer colours and pictures into the canvas's colour space, taking a missing profile as
// sRGB. The constructor fixes the target space and, when that is not sRGB, builds one transform
// that text and effect colours share. Pictures are converted from their own space instead.
QColorSpace OrSrgb(const QColorSpace& space) {
  return space.isValid() ? space : QColorSpace(QColorSpace::SRgb);
}

}  // namespace

LayerColour::LayerColour(const QColorSpace& canvas_space) : space_(OrSrgb(canvas_space)) {
  converts_text_ = space_ != QColorSpace(QColorSpace::SRgb);
  if (converts_text_)
    from_srgb_ = QColorSpace(QColorSpace::SRgb).transformationToColorSpace(space_);
}

bool LayerColour::ConvertsPicture(const QImage& picture) const {
  return !picture.isNull() && OrSrgb(picture.colorSpace()) != space_;
}

PassLayer LayerColour::Converted(PassLayer layer) const {
  // from_srgb_ is only set when converts_text_ is true, so this check must come before any map().
  if (!converts_text_ || layer.kind != PassLayer::Kind::kText) return layer;
  // 0x00BBGGRR, as the colour picker gives it; the top byte is kept as it was.
  const auto bits = static_cast<quint32>(layer.text.colour);
  // Red is the low byte here but not in a QRgb: 0x000000FF becomes qRgb(255, 0, 0).
  const QRgb srgb = qRgb(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF);
  const QRgb mapped = from_srgb_.map(srgb);
  layer.text.colour = static_cast<int>((bits & 0xFF000000u) | quint32(qBlue(mapped)) << 16 |
                                       quint32(qGreen(mapped)) << 8 | quint32(qRed(mapped)));
  // The effects' colours keep their alpha.
  const auto convert = [this](QColor& colour) {
    colour = QColor::fromRgba(from_srgb_.map(colour.rgba()));
  };
  StampEffects& effects = layer.effects;
  if (effects.outline) convert(effects.outline->colour);
  if (effects.shadow) convert(effects.shadow->colour);
  if (effects.box) convert(effects.box->colour);
  return layer;
}

QImage LayerColour::Converted(const QImage& picture) const {
  if (!ConvertsPicture(picture)) return picture;
  QImage converted = picture;
  // convertToColorSpace leaves an image without a valid space unchanged, so the sRGB tag must come
  // first.
  if (!converted.colorSpace().isValid()) converted.setColorSpace(QColorSpace::SRgb);
  converted.convertToColorSpace(space_);
  return converted;
}
