// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

class FileChooser;

/// The dialog "选择一个图片文件" for an image file of any format the engine reads. Like a dialog
/// object that lives with the window, it remembers the path last confirmed in it: a cancel answers
/// that path (or empty text when none was confirmed yet), so the path box is always written.
class ImageOpenDialog {
 public:
  explicit ImageOpenDialog(FileChooser& chooser) : chooser_(chooser) {}

  /// Opens the dialog; the chosen path, or after a cancel the last confirmed one.
  QString Open();
  /// The folder the dialog opens in until a file is confirmed in it.
  void SetFolder(const QString& folder) { folder_ = folder; }

 private:
  FileChooser& chooser_;
  QString last_confirmed_;
  QString folder_;
};

/// The filter of the window's open-picture dialogs, in Qt's form and the window's language:
/// "所有图片" first (every format the engine reads, in either case of the letters), then PNG,
/// JPG and the other formats one by one.
QString PictureFilter();

/// The filter of the save-picture dialog, in the window's language: the formats the engine writes.
QString SavePictureFilter();
