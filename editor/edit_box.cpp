// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/edit_box.h"

#include <QStyle>
#include <QStyleOptionFrame>

#include "editor/font_fitting.h"

namespace {

/// QLineEdit's own margin between its contents rectangle and the text, on either side.
constexpr int kLineEditTextMargin = 2;

}  // namespace

EditBox::EditBox(const QString& initial_text, QWidget* parent) : QLineEdit(initial_text, parent) {
  connect(this, &QLineEdit::textChanged, this, &EditBox::TextChanged);
  connect(this, &EditBox::TextChanged, this, [this] {
    if (fits_text_) FitText();
  });
}

void EditBox::SetText(const QString& text) {
  // QLineEdit stays silent when the text does not change; the box's handlers must still run
  // (a rewritten path reloads its file). A written text counts as not typed.
  if (text == this->text()) {
    setModified(false);
    emit TextChanged(text);
  } else {
    setText(text);
  }
}

void EditBox::ShowWholeText() {
  fits_text_ = true;
  normal_font_ = font();
  FitText();
}

void EditBox::FitText() {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  const int width = contents.marginsRemoved(textMargins()).width() - 2 * kLineEditTextMargin;
  setFont(FontFitting(normal_font_, text(), width));
  setToolTip(text());
}
