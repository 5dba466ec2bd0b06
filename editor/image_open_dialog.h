// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

class FileChooser;

/// The dialog "选择一个图片文件" for a PNG or JPG file. Like a dialog object that lives with the
/// window, it remembers the path last confirmed in it: a cancel answers that path (or empty
/// text when none was confirmed yet), so the path box is always written.
class ImageOpenDialog {
 public:
  explicit ImageOpenDialog(FileChooser& chooser) : chooser_(chooser) {}

  /// Opens the dialog; the chosen path, or after a cancel the last confirmed one.
  QString Open();

 private:
  FileChooser& chooser_;
  QString last_confirmed_;
};

/// The filter of the window's open-picture dialogs, in Qt's form: PNG first, then JPG, then every
/// other format the engine reads.
inline const QString kPictureFilter = QStringLiteral(
    "PNG图片 (*.png);;JPG图片 (*.jpg);;其他图片 (*.jpeg *.webp *.tif *.tiff *.bmp *.gif *.heic "
    "*.heif *.avif)");

/// The filter of the save-picture dialog: the formats the engine writes.
inline const QString kSavePictureFilter =
    QStringLiteral("PNG图片 (*.png);;JPG图片 (*.jpg);;WebP图片 (*.webp);;TIFF图片 (*.tif)");
