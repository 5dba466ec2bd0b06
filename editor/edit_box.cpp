#include "editor/edit_box.h"

EditBox::EditBox(const QString& initial_text, QWidget* parent) : QLineEdit(initial_text, parent) {
  connect(this, &QLineEdit::textChanged, this, &EditBox::TextChanged);
}

void EditBox::SetText(const QString& text) {
  // QLineEdit stays silent when the text does not change; the box's handlers must still run
  // (a rewritten path reloads its file).
  if (text == this->text()) {
    emit TextChanged(text);
  } else {
    setText(text);
  }
}
