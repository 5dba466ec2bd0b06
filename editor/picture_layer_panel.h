// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QGroupBox>

#include "document/layer_editing.h"
#include "editor/image_open_dialog.h"

class EditBox;
class EffectsDialog;
class LayoutChoiceBox;
class FileChooser;
class QLabel;

/// The group "添加图片": the picture layer being edited, its file (by dialog or drop, shown as
/// a stretched thumbnail), its two buttons and the button that shows its effects window (a turn
/// there enables the rotation box, which then holds the angle).
class PictureLayerPanel : public QGroupBox {
  Q_OBJECT

 public:
  PictureLayerPanel(FileChooser& chooser, QWidget* parent);

  /// The edited picture layer as the controls hold it now.
  PictureLayerFields Fields() const;
  /// Whether a picture file is named: the path box holds neither nothing nor its prompt.
  bool PictureChosen() const;
  /// Writes every control from the fields (the thumbnail follows the path).
  void SetFields(const PictureLayerFields& fields);
  /// Writes where the mark goes into `px1` and `py1`: see LayoutChoiceBox::PositionTexts. A
  /// click on the canvas passes a mark of no size at the clicked pixel.
  void SetPosition(const QRect& mark, const QSize& image);
  /// Writes the two position boxes as they are given (an undone move puts its texts back).
  void SetPositionTexts(const QString& x, const QString& y);

 signals:
  void PreviewRequested();
  void AddRequested();

 private:
  void ShowThumbnail(const QString& path);

  ImageOpenDialog dialog_;
  EditBox* path_;
  QLabel* thumbnail_;
  LayoutChoiceBox* layout_;
  EditBox* x_;
  EditBox* y_;
  EditBox* zoom_;
  EditBox* rotation_;
  EffectsDialog* effects_;
};
