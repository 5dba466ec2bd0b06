// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include "exchange/file_chooser.h"

class QWidget;

/// Answers file requests with a modal QFileDialog over the window. An open dialog accepts only
/// an existing file; a save dialog asks before replacing one.
class DialogFileChooser : public FileChooser {
 public:
  explicit DialogFileChooser(QWidget* parent) : parent_(parent) {}

  std::optional<QString> ChooseFile(const FileDialogRequest& request) override;

 private:
  QWidget* parent_;
};
