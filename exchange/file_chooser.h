// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <optional>

/// What a file dialog is opened with. Filters are in Qt's form ("PNG图片 (*.png);;JPG图片
/// (*.jpg)").
struct FileDialogRequest {
  enum class Kind { kOpen, kSave };
  Kind kind = Kind::kOpen;
  QString title;  ///< empty: the platform's default title
  QString filter;
  QString file_name;  ///< preset file name (may be a full path)
  QString directory;  ///< initial folder; empty: the platform's choice
};

/// Opens file dialogs. The window passes real dialogs; tests pass a fake that answers.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  /// The confirmed path, or nothing when the user cancelled.
  virtual std::optional<QString> ChooseFile(const FileDialogRequest& request) = 0;
};
