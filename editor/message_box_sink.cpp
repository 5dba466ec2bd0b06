// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/message_box_sink.h"

#include <QMessageBox>

#include "editor/ui_text.h"

void MessageBoxSink::ShowMessage(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::NoIcon, TranslatedUiText(title), TranslatedUiText(text),
                  QMessageBox::Ok, parent_);
  box.exec();
}

bool MessageBoxSink::AskYesNo(const QString& text, const QString& title) {
  QMessageBox box(QMessageBox::Question, TranslatedUiText(title), TranslatedUiText(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}
