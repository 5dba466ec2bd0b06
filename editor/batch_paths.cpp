// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/batch_paths.h"

#include <QFileDialog>

// Hands each request to Qt's static file dialogs over the given parent; their empty result on
// cancel is what the interface promises.
QStringList DialogBatchPathChooser::ChooseFiles(const QString& title, const QString& folder) {
  return QFileDialog::getOpenFileNames(parent_, title, folder);
}

QString DialogBatchPathChooser::ChooseFolder(const QString& title, const QString& folder) {
  return QFileDialog::getExistingDirectory(parent_, title, folder);
}
