// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/text_stamp.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "engine/bgr_colour.h"
#include "engine/font_lookup.h"

namespace {

// The hint's part in the font: antialiasing strategy and hinting, which change the glyphs'
// advances as well as their looks.
void ApplyHint(int hint, QFont& font) {
  switch (static_cast<TextHint>(hint)) {
    case TextHint::kSingleBitGridFit:
    case TextHint::kSingleBit:
      font.setStyleStrategy(QFont::NoAntialias);
      font.setHintingPreference(hint == static_cast<int>(TextHint::kSingleBitGridFit)
                                    ? QFont::PreferFullHinting
                                    : QFont::PreferNoHinting);
      break;
    case TextHint::kAntiAliasGridFit:
    case TextHint::kAntiAlias:
      font.setStyleStrategy(QFont::PreferAntialias);
      font.setHintingPreference(hint == static_cast<int>(TextHint::kAntiAliasGridFit)
                                    ? QFont::PreferFullHinting
                                    : QFont::PreferNoHinting);
      break;
    case TextHint::kClearTypeGridFit:
      font.setStyleStrategy(QFont::PreferAntialias);
      break;
    default:
      break;
  }
}

// The hint's part in the painter; the unset and default hints (and unknown numbers) leave the
// painter's default.
void ApplyHint(int hint, QPainter& painter) {
  const int first = static_cast<int>(TextHint::kSingleBitGridFit);
  const int last = static_cast<int>(TextHint::kClearTypeGridFit);
  if (hint >= first && hint <= last) {
    painter.setRenderHint(QPainter::TextAntialiasing,
                          hint >= static_cast<int>(TextHint::kAntiAliasGridFit));
  }
}

// Windows texts break lines with CR LF; Qt starts a new line at LF only.
QString NormaliseLineBreaks(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextExpandTabs;

void DrawTextAt(QPainter& painter, const QFont& font, int hint, QRgb argb, const QString& text,
                const QPointF& top_left) {
  ApplyHint(hint, painter);
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(argb));
  painter.drawText(QRectF(top_left, QSizeF(0, 0)), kTextFlags, text);
}

// Where the text's glyphs can fall on the canvas: its layout box, measured with the font as it
// draws there (hinting rounds every advance), widened by one em on every side for overhangs
// (italics, accents, underline). In floating point: positions read from cells reach the ends
// of the 32-bit range.
QRectF TextReach(const QImage& canvas, const QFont& font, const QString& text, int x, int y) {
  const QRectF box =
      QFontMetricsF(font, &canvas).boundingRect(QRectF(x, y, 0, 0), kTextFlags, text);
  const qreal margin = static_cast<qreal>(font.pixelSize()) + 2;
  return box.adjusted(-margin, -margin, margin, margin);
}

// The installed family a stamp draws with; empty when none stands for the requested one.
QString InstalledFamily(const TextStamp& stamp) {
  return stamp.family_resolved ? stamp.family : ResolveFontFamily(stamp.family);
}

// The font a stamp draws with, from its resolved family.
QFont StampFont(const QString& family, const TextStamp& stamp) {
  QFont font(family);
  font.setPixelSize(std::min(stamp.size, kMaxTextPixelSize));
  font.setBold(stamp.style & kFontBold);
  font.setItalic(stamp.style & kFontItalic);
  font.setUnderline(stamp.style & kFontUnderline);
  font.setStrikeOut(stamp.style & kFontStrikeout);
  ApplyHint(stamp.hint, font);
  return font;
}

}  // namespace

QRgb TextArgb(int colour, int opacity) {
  const QRgb rgb = RgbFromBgr(colour);
  return qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), opacity & 0xFF);
}

namespace {

// What StampText draws: the font, the brush and the text, and where on the canvas it can draw.
// Empty `area` when it draws nothing.
struct TextDrawing {
  QFont font;
  QRgb argb = 0;
  QString text;
  QRect area;
};

TextDrawing TextDrawingOn(const QImage& canvas, const TextStamp& stamp) {
  if (canvas.isNull() || stamp.size <= 0 || stamp.text.isEmpty()) return {};
  const QString family = InstalledFamily(stamp);
  if (family.isEmpty()) return {};
  TextDrawing drawing;
  drawing.argb = TextArgb(stamp.colour, stamp.opacity);
  if (qAlpha(drawing.argb) == 0) return {};
  drawing.font = StampFont(family, stamp);
  drawing.text = NormaliseLineBreaks(stamp.text);
  drawing.area = TextReach(canvas, drawing.font, drawing.text, stamp.x, stamp.y)
                     .intersected(QRectF(canvas.rect()))
                     .toAlignedRect()
                     .intersected(canvas.rect());
  return drawing;
}

}  // namespace

void StampText(QImage& canvas, const TextStamp& stamp) {
  const TextDrawing drawing = TextDrawingOn(canvas, stamp);
  const QRect& area = drawing.area;
  if (area.isEmpty()) return;
  const int alpha = qAlpha(drawing.argb);
  if (alpha == 255) {
    // Held to the reach, as the translucent text below is: callers rely on it (TextReachOn).
    QPainter painter(&canvas);
    painter.setClipRect(area);
    DrawTextAt(painter, drawing.font, stamp.hint, drawing.argb, drawing.text,
               QPointF(stamp.x, stamp.y));
    return;
  }
  // Qt writes non-antialiased glyphs with a translucent pen instead of blending them, which
  // punches see-through holes into the image. Draw the text opaque on a layer of its own, scale
  // the layer by the text's alpha and blend it.
  QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter layer_painter(&layer);
    DrawTextAt(
        layer_painter, drawing.font, stamp.hint, drawing.argb | 0xFF000000u, drawing.text,
        QPointF(static_cast<qreal>(stamp.x) - area.x(), static_cast<qreal>(stamp.y) - area.y()));
    layer_painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    layer_painter.fillRect(layer.rect(), QColor(0, 0, 0, alpha));
  }
  QPainter(&canvas).drawImage(area.topLeft(), layer);
}

QRect TextReachOn(const QImage& canvas, const TextStamp& stamp) {
  return TextDrawingOn(canvas, stamp).area;
}

QRectF TextBox(const TextStamp& stamp) {
  if (stamp.size <= 0 || stamp.text.isEmpty()) return {};
  const QString family = InstalledFamily(stamp);
  if (family.isEmpty()) return {};
  return QFontMetricsF(StampFont(family, stamp))
      .boundingRect(QRectF(stamp.x, stamp.y, 0, 0), kTextFlags, NormaliseLineBreaks(stamp.text));
}
