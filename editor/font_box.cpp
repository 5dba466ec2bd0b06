// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/font_box.h"

#include <QCompleter>
#include <QFontDatabase>
#include <QPalette>

#include "editor/edit_box.h"
#include "editor/layer_check.h"

namespace {

// Checks the font name at each change of the box's text and shows the result in its tooltip and
// text colour. An empty note clears both; the normal colour then comes from the parent, since the
// box's own palette may still hold the red.
void ShowFontNote(EditBox* box, const QString& family) {
  // The box shows the name already; the note says what is drawn instead.
  const QString note = FontFamilyNote(family, false);
  box->setToolTip(note);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, note.isEmpty()
                                       ? box->parentWidget()->palette().color(QPalette::Text)
                                       : QColor(0xb0, 0, 0));
  box->setPalette(palette);
}

}  // namespace

void AttachFontCompletion(EditBox* box) {
  auto* completer = new QCompleter(QFontDatabase::families(), box);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchContains);
  box->setCompleter(completer);
  // textChanged also covers names set by the program, which textEdited would miss.
  QObject::connect(box, &QLineEdit::textChanged, box,
                   [box](const QString& family) { ShowFontNote(box, family); });
  // Covers the name already in the box, for which no signal will come.
  ShowFontNote(box, box->text());
}
