// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/message_box_sink.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVector>

#include "editor/ui_text.h"

// Puts messages and questions on screen as modal dialogs over parent_ and turns the way each one
// is closed into a return value. Titles, texts and answer labels pass through TranslatedUiText
// first, but the text proposed in AskText is shown as given. Each call blocks until its dialog
// closes.
void MessageBoxSink::ShowMessage(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, TranslatedUiText(title), TranslatedUiText(text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

bool MessageBoxSink::AskYesNo(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Question, TranslatedUiText(title), TranslatedUiText(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::No);
  // Escape or closing the box counts as No, the only button here that Qt can take as the escape
  // button.
  return box.exec() == QMessageBox::Yes;
}

int MessageBoxSink::AskChoice(const QString& text, const QString& title, const QStringList& answers,
                              int preset, int escape) {
  QMessageBox box(QMessageBox::Question, TranslatedUiText(title), TranslatedUiText(text),
                  QMessageBox::NoButton, parent_);
  QVector<QPushButton*> buttons;
  for (const QString& answer : answers) {
    buttons.append(box.addButton(TranslatedUiText(answer), QMessageBox::ActionRole));
  }
  if (preset >= 0 && preset < buttons.size()) box.setDefaultButton(buttons[preset]);
  if (escape >= 0 && escape < buttons.size()) box.setEscapeButton(buttons[escape]);
  box.exec();
  const int chosen = static_cast<int>(buttons.indexOf(box.clickedButton()));
  // A clicked button that is not in the list gives index -1, which becomes escape; with no answers
  // Qt adds its own OK button, so that case ends here too.
  return chosen >= 0 ? chosen : escape;
}

std::optional<QString> MessageBoxSink::AskText(const QString& text, const QString& title,
                                               const QString& proposed) {
  bool ok = false;
  const QString answer = QInputDialog::getText(
      parent_, TranslatedUiText(title), TranslatedUiText(text), QLineEdit::Normal, proposed, &ok);
  // Cancel gives nullopt, while OK on an emptied line gives an empty string, so callers can tell
  // them apart.
  if (!ok) return std::nullopt;
  return answer;
}
