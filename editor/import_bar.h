// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QGroupBox>
#include <QList>
#include <QSize>
#include <utility>

#include "editor/image_open_dialog.h"

class EditBox;
class FileChooser;
class QRadioButton;
class QTimer;

/// The group "导入": the main image's path (typed, chosen by dialog or dropped) and the preview
/// size mode, automatic or custom width × height.
class ImportBar : public QGroupBox {
  Q_OBJECT

 public:
  ImportBar(FileChooser& chooser, QWidget* parent);

  QString MainPath() const;
  /// Writes the path into the box, as typing it would.
  void SetMainPath(const QString& path);
  /// The folder the main image dialog opens in until a file is chosen in it.
  void SetDialogFolder(const QString& folder) { dialog_.SetFolder(folder); }
  /// Whether `自定义缩放单选框` is selected.
  bool CustomSizeSelected() const;
  /// The custom width and height boxes as integers, unbounded (may be zero or negative).
  QSize CustomSize() const;
  /// Makes the bar `width` wide: the path box gives or takes the difference, and the controls
  /// right of it keep their distance from the bar's right edge.
  void FitWidth(int width);

 signals:
  /// The path text was chosen, dropped or written (also when it did not change), or typed and
  /// then left alone for a short pause.
  void MainPathChanged(const QString& path);

 private:
  void EnableCustomSize(bool enabled);

  ImageOpenDialog dialog_;
  EditBox* path_;
  QRadioButton* automatic_;
  QRadioButton* custom_;
  EditBox* custom_width_;
  EditBox* custom_height_;
  QTimer* typing_pause_;
  /// The controls right of the path box and their x as made, for a bar of its first width.
  QList<std::pair<QWidget*, int>> right_of_path_;
  int made_width_ = 0;
  int made_path_width_ = 0;
};
