// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/text_effects.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/alpha_mask.h"
#include "engine/text_stamp.h"

namespace {

double Within(double value, double low, double high) {
  if (std::isnan(value)) return 0;
  return std::clamp(value, low, high);
}

double Length(double value) { return Within(value, 0, kMaxEffectPixels); }

// Each premultiplied channel times alpha / 255, rounded (as Qt's own blending does it).
inline QRgb ScaledBy(QRgb premultiplied, uint alpha) {
  quint32 red_blue = (premultiplied & 0xff00ff) * alpha;
  red_blue = ((red_blue + ((red_blue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  quint32 alpha_green = ((premultiplied >> 8) & 0xff00ff) * alpha;
  alpha_green = (alpha_green + ((alpha_green >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return alpha_green | red_blue;
}

// The part of an image a rectangle covers; empty when none (also for far-off positions).
QRect Within(const QRectF& rect, const QRect& image) {
  return rect.intersected(QRectF(image)).toAlignedRect().intersected(image);
}

// The text moved by (-dx, -dy), for drawing into a buffer whose corner is at (dx, dy).
TextStamp Moved(TextStamp stamp, const QPoint& corner) {
  stamp.x = static_cast<int>(qint64{stamp.x} - corner.x());
  stamp.y = static_cast<int>(qint64{stamp.y} - corner.y());
  return stamp;
}

// How much of each pixel of `area` the letters cover, as StampText draws them opaque.
QImage LetterCoverage(const TextStamp& stamp, const QRect& area) {
  QImage letters(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (letters.isNull()) return {};
  letters.fill(Qt::transparent);
  TextStamp opaque = Moved(stamp, area.topLeft());
  opaque.opacity = 255;
  StampText(letters, opaque);
  return letters.convertToFormat(QImage::Format_Alpha8);
}

// The colour at the mask's coverage, over the part `area` of the mask (whose corner is at
// `mask_corner`); the mask counts as clear beyond its edges.
QImage Coloured(const QImage& mask, const QPoint& mask_corner, const QRect& area,
                const QColor& colour) {
  QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.fill(Qt::transparent);
  const QRect overlap = area.intersected(QRect(mask_corner, mask.size()));
  const QRgb premultiplied = qPremultiply(colour.rgba());
  for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
    const uchar* alpha = mask.constScanLine(y - mask_corner.y()) - mask_corner.x();
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y - area.y())) - area.x();
    for (int x = overlap.left(); x <= overlap.right(); ++x) {
      out[x] = ScaledBy(premultiplied, alpha[x]);
    }
  }
  return image;
}

void DrawBackground(QImage& mark, const QRectF& text_box, const BackgroundBox& box) {
  const QRectF rect = text_box.adjusted(-box.padding, -box.padding, box.padding, box.padding);
  if (box.colour.alpha() == 0 || Within(rect, mark.rect()).isEmpty()) return;
  QPainter painter(&mark);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(box.colour);
  painter.drawRoundedRect(rect, box.radius, box.radius);
}

}  // namespace

StampEffects ClampedEffects(StampEffects effects) {
  if (effects.outline) {
    effects.outline->width = Length(effects.outline->width);
    if (effects.outline->width == 0) effects.outline.reset();
  }
  if (effects.shadow) {
    effects.shadow->dx = Within(effects.shadow->dx, -kMaxEffectPixels, kMaxEffectPixels);
    effects.shadow->dy = Within(effects.shadow->dy, -kMaxEffectPixels, kMaxEffectPixels);
    effects.shadow->blur = Within(effects.shadow->blur, 0, kMaxBlurPixels);
  }
  if (effects.box) {
    effects.box->padding = Length(effects.box->padding);
    effects.box->radius = Length(effects.box->radius);
  }
  return effects;
}

StampEffects ScaledEffects(StampEffects effects, double factor) {
  // An outline drawn smaller stays visible: at least a pixel wide.
  if (effects.outline) {
    const double width = effects.outline->width;
    effects.outline->width = width > 0 ? std::max(width * factor, 1.0) : width * factor;
  }
  if (effects.shadow) {
    effects.shadow->dx *= factor;
    effects.shadow->dy *= factor;
    effects.shadow->blur *= factor;
  }
  if (effects.box) {
    effects.box->padding *= factor;
    effects.box->radius *= factor;
  }
  return effects;
}

QRectF MarkBox(const QRectF& text_box, const StampEffects& effects) {
  if (text_box.isEmpty()) return text_box;
  const StampEffects clamped = ClampedEffects(effects);
  const double grow = std::max(clamped.outline ? clamped.outline->width : 0.0,
                               clamped.box ? clamped.box->padding : 0.0);
  return text_box.adjusted(-grow, -grow, grow, grow);
}

namespace {

// Where a text with effects (clamped) draws: the mark's area on the canvas and the lengths that
// placed it. Empty `area` where it draws nothing.
struct MarkGeometry {
  QRectF text_box;
  int outline = 0;
  int blur = 0;
  QPoint offset;
  QRectF outlined;  ///< where the letters and their outline can fall
  QRect area;
};

MarkGeometry MarkGeometryOn(const QImage& canvas, const TextStamp& stamp,
                            const StampEffects& effects) {
  MarkGeometry mark;
  if (canvas.isNull()) return mark;
  mark.text_box = TextBox(stamp);
  if (mark.text_box.isEmpty()) return mark;
  mark.outline = effects.outline ? static_cast<int>(std::ceil(effects.outline->width)) : 0;
  mark.blur = effects.shadow ? static_cast<int>(std::lround(effects.shadow->blur)) : 0;
  // Shadows move by whole pixels, so that a mask is never resampled.
  mark.offset = effects.shadow ? QPoint(static_cast<int>(std::lround(effects.shadow->dx)),
                                        static_cast<int>(std::lround(effects.shadow->dy)))
                               : QPoint();
  // Where glyphs can fall: the layout box and an em around it (italics, accents), as StampText
  // reckons; the outline grows them.
  const double em = std::min(stamp.size, kMaxTextPixelSize) + 2.0;
  const QRectF letters = mark.text_box.adjusted(-em, -em, em, em);
  const int grown = mark.outline + 1;
  mark.outlined = letters.adjusted(-grown, -grown, grown, grown);
  QRectF reach = mark.outlined;
  if (effects.box) {
    const double padding = effects.box->padding + 1;
    reach |= mark.text_box.adjusted(-padding, -padding, padding, padding);
  }
  if (effects.shadow) {
    reach |= mark.outlined.translated(mark.offset)
                 .adjusted(-mark.blur, -mark.blur, mark.blur, mark.blur);
  }
  mark.area = Within(reach, canvas.rect());
  return mark;
}

bool HasDrawnEffects(const StampEffects& effects) {
  return effects.outline || effects.shadow || effects.box;
}

}  // namespace

QRect TextWithEffectsReach(const QImage& canvas, const TextStamp& stamp,
                           const StampEffects& given) {
  const StampEffects effects = ClampedEffects(given);
  if (!HasDrawnEffects(effects)) return TextReachOn(canvas, stamp);
  return MarkGeometryOn(canvas, stamp, effects).area;
}

// The outline and the shadow are made from the letters' pixels as StampText draws them, not
// from glyph outlines: glyph outlines read back from the font move by a fraction of a pixel with
// what was drawn before, and a mark must come out the same every time it is drawn.
void StampTextWithEffects(QImage& canvas, const TextStamp& stamp, const StampEffects& given) {
  const StampEffects effects = ClampedEffects(given);
  if (!HasDrawnEffects(effects)) {
    StampText(canvas, stamp);
    return;
  }
  const MarkGeometry geometry = MarkGeometryOn(canvas, stamp, effects);
  const QRect& area = geometry.area;
  if (area.isEmpty()) return;
  const QRectF& text_box = geometry.text_box;
  const int outline = geometry.outline;
  const int blur = geometry.blur;
  const QPoint& offset = geometry.offset;
  const QRectF& outlined = geometry.outlined;
  // The mark is drawn as one layer and blended once, as the batch's patches blend it.
  QImage mark(area.size(), QImage::Format_ARGB32_Premultiplied);
  if (mark.isNull()) return;
  mark.fill(Qt::transparent);
  const QPoint corner = area.topLeft();
  if (effects.box) DrawBackground(mark, text_box.translated(-corner), *effects.box);

  if (effects.shadow || effects.outline) {
    // The letters (and their outline) that can reach the mark's area, directly or by shadow.
    const QRect near = area.adjusted(-outline - 1, -outline - 1, outline + 1, outline + 1);
    QRect sources = near;
    if (effects.shadow) {
      sources |= near.translated(-offset).adjusted(-blur, -blur, blur, blur);
    }
    const QRect mask_area = Within(outlined, sources);
    const QImage coverage = LetterCoverage(stamp, mask_area);
    const QImage silhouette =
        effects.outline ? GrownAlpha(coverage, effects.outline->width) : coverage;
    QPainter painter(&mark);
    if (effects.shadow && effects.shadow->colour.alpha() > 0 && !silhouette.isNull()) {
      QImage shade(silhouette.size() + QSize(2 * blur, 2 * blur), QImage::Format_Alpha8);
      shade.fill(0);
      QPainter(&shade).drawImage(blur, blur, silhouette);
      BlurAlpha(shade, blur);
      const QPoint shade_corner = mask_area.topLeft() + offset - QPoint(blur, blur);
      painter.drawImage(0, 0, Coloured(shade, shade_corner, area, effects.shadow->colour));
    }
    if (effects.outline && effects.outline->colour.alpha() > 0 && !silhouette.isNull()) {
      QImage ring = silhouette;
      if (qAlpha(TextArgb(stamp.colour, stamp.opacity)) < 255) {
        // Opaque letters cover the ring's inside anyway; translucent ones get it cut out.
        for (int y = 0; y < ring.height(); ++y) {
          uchar* line = ring.scanLine(y);
          const uchar* inside = coverage.constScanLine(y);
          for (int x = 0; x < ring.width(); ++x) line[x] = line[x] * (255 - inside[x]) / 255;
        }
      }
      painter.drawImage(0, 0, Coloured(ring, mask_area.topLeft(), area, effects.outline->colour));
    }
  }
  StampText(mark, Moved(stamp, corner));
  QPainter(&canvas).drawImage(corner, mark);
}
