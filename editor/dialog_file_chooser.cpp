// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/dialog_file_chooser.h"

#include <QFileDialog>

#include "editor/ui_text.h"

std::optional<QString> DialogFileChooser::ChooseFile(const FileDialogRequest& request) {
  // Title and filter are translated here, so requests carry the untranslated texts.
  QFileDialog dialog(parent_, TranslatedUiText(request.title), request.directory,
                     TranslatedUiText(request.filter));
  if (request.kind == FileDialogRequest::Kind::kSave) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
  // exec blocks until the dialog closes; cancelling gives nullopt.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  // front() needs a non-empty list.
  if (files.isEmpty()) return std::nullopt;
  return files.front();
}
