#include "document/cut_marks_note.h"

#include <QStringList>

#include "document/file_name_of_path.h"

namespace {

// Enough of a text to recognise it on one line.
constexpr qsizetype kShownTextLength = 24;

// "text "Sale"" or "picture logo.png".
QString Described(const PassLayer& layer) {
  if (layer.kind == PassLayer::Kind::kText) {
    QString text = layer.text.text.simplified();
    if (text.size() > kShownTextLength) text = text.left(kShownTextLength) + QStringLiteral("…");
    return QStringLiteral("text \"%1\"").arg(text);
  }
  return QStringLiteral("picture ") + FileNameOfPath(layer.picture_path);
}

}  // namespace

QString CutMarksNote(const QVector<PassLayer>& layers, const QVector<CutMark>& cut,
                     const PassLayer* edited) {
  QStringList parts;
  for (const CutMark& mark : cut) {
    QString name;
    if (mark.index >= 0 && mark.index < layers.size()) {
      name = QStringLiteral("layer %1 (%2)").arg(mark.index + 1).arg(Described(layers[mark.index]));
    } else if (edited && mark.index == layers.size()) {
      name = QStringLiteral("the edited %1").arg(Described(*edited));
    } else {
      continue;
    }
    parts << name + (mark.off_canvas ? QStringLiteral(" lands off the image")
                                     : QStringLiteral(" is more than half cut off by its edge"));
  }
  return parts.join(QStringLiteral("; "));
}
