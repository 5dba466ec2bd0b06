// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/cut_marks_note.h"

#include <QStringList>

#include "document/file_name_of_path.h"

namespace {

// Enough of a text to recognise it on one line.
constexpr qsizetype kShownTextLength = 24;

// "text "Sale"" or "picture logo.png".
QString Described(const PassLayer& layer, const CutMarkWords& words) {
  // Line breaks and runs of spaces become single spaces, so the note stays on one line. A
  // 30-character text shows its first 24 characters and an ellipsis.
  if (layer.kind == PassLayer::Kind::kText) {
    QString text = layer.text.text.simplified();
    if (text.size() > kShownTextLength) text = text.left(kShownTextLength) + QStringLiteral("…");
    return words.text.arg(text);
  }
  return words.picture.arg(FileNameOfPath(layer.picture_path));
}

}  // namespace

QString CutMarksNote(const QVector<PassLayer>& layers, const QVector<CutMark>& cut,
                     const PassLayer* edited, const CutMarkWords& words) {
  QStringList parts;
  for (const CutMark& mark : cut) {
    QString name;
    if (mark.index >= 0 && mark.index < layers.size()) {
      // The number goes in before the described layer, so a "%1" inside a layer's own text is not
      // taken for a place to fill.
      name = words.listed.arg(mark.index + 1).arg(Described(layers[mark.index], words));
    } else if (edited && mark.index == layers.size()) {
      name = words.edited.arg(Described(*edited, words));
    } else {
      // An index that names neither a listed layer nor a given edited one adds nothing to the
      // note.
      continue;
    }
    parts << (mark.off_canvas ? words.off : words.cut).arg(name);
  }
  return parts.join(words.separator);
}
