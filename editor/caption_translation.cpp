// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/caption_translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include "editor/ui_text.h"

namespace {

void TranslateWidget(QWidget* widget) {
  if (!widget->toolTip().isEmpty()) widget->setToolTip(TranslatedUiText(widget->toolTip()));
  // Menu entries are reached here, as a QMenu is itself a widget whose entries are its actions.
  for (QAction* action : widget->actions()) action->setText(TranslatedUiText(action->text()));
  if (widget->isWindow()) widget->setWindowTitle(TranslatedUiText(widget->windowTitle()));
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(TranslatedUiText(group->title()));
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    // QLabel::setText replaces whatever the label shows, so a label holding a picture, whose text
    // is empty, must be skipped.
    if (!label->text().isEmpty()) label->setText(TranslatedUiText(label->text()));
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(TranslatedUiText(button->text()));
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    for (int i = 0; i < combo->count(); ++i) {
      combo->setItemText(i, TranslatedUiText(combo->itemText(i)));
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    const QString text = TranslatedUiText(edit->text());
    // setText clears the box's own undo history and moves the cursor, so a text without a
    // translation is left untouched. Cursor position 0 keeps the start of a long text in view.
    if (text != edit->text()) {
      const QSignalBlocker quiet(edit);
      edit->setText(text);
      edit->setCursorPosition(0);
    }
  }
}

}  // namespace

void TranslateCaptions(QWidget* root) {
  // findChildren searches all levels below the root but does not return the root itself.
  TranslateWidget(root);
  for (QWidget* widget : root->findChildren<QWidget*>()) TranslateWidget(widget);
}
