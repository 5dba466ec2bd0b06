#include "engine/text_stamp.h"

#include <QFont>
#include <QPainter>

#include "engine/font_lookup.h"

namespace {

void ApplyHint(int hint, QFont& font, QPainter& painter) {
  switch (hint) {
    case 1:
    case 2:
      font.setStyleStrategy(QFont::NoAntialias);
      painter.setRenderHint(QPainter::TextAntialiasing, false);
      font.setHintingPreference(hint == 1 ? QFont::PreferFullHinting : QFont::PreferNoHinting);
      break;
    case 3:
    case 4:
      font.setStyleStrategy(QFont::PreferAntialias);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
      font.setHintingPreference(hint == 3 ? QFont::PreferFullHinting : QFont::PreferNoHinting);
      break;
    case 5:
      font.setStyleStrategy(QFont::PreferAntialias);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
      break;
    default:
      break;
  }
}

// Windows texts break lines with CR LF; Qt starts a new line at LF only.
QString NormaliseLineBreaks(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

}  // namespace

QRgb TextArgb(int colour, int opacity) {
  const auto bits = static_cast<quint32>(colour);
  return qRgba(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF,
               static_cast<quint32>(opacity) & 0xFF);
}

void StampText(QImage& canvas, const TextStamp& stamp) {
  if (canvas.isNull() || stamp.size <= 0 || stamp.text.isEmpty()) return;
  const QString family = ResolveFontFamily(stamp.family);
  if (family.isEmpty()) return;

  QFont font(family);
  font.setPixelSize(stamp.size);
  font.setBold(stamp.style & 1);
  font.setItalic(stamp.style & 2);
  font.setUnderline(stamp.style & 4);
  font.setStrikeOut(stamp.style & 8);

  QPainter painter(&canvas);
  ApplyHint(stamp.hint, font, painter);
  painter.setFont(font);
  painter.setPen(QColor::fromRgba(TextArgb(stamp.colour, stamp.opacity)));
  painter.drawText(QRectF(stamp.x, stamp.y, 0, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextExpandTabs,
                   NormaliseLineBreaks(stamp.text));
}
