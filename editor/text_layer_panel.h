// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QGroupBox>

#include "document/layer_editing.h"

class ColourPickerButton;
class EffectsDialog;
class EditBox;
class LayoutChoiceBox;
class QComboBox;

/// The group "添加文字": the text layer being edited, its colour picker, its two buttons and the
/// button that shows its effects window.
class TextLayerPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit TextLayerPanel(QWidget* parent);

  /// The edited text layer as the controls hold it now.
  TextLayerFields Fields() const;
  /// Writes every control from the fields; an index outside the combo's items leaves it as is.
  void SetFields(const TextLayerFields& fields);
  /// Writes where the mark goes into `px` and `py`: see LayoutChoiceBox::PositionTexts. A
  /// click on the canvas passes a mark of no size at the clicked pixel.
  void SetPosition(const QRect& mark, const QSize& image);
  /// Writes the two position boxes as they are given (an undone move puts its texts back).
  void SetPositionTexts(const QString& x, const QString& y);

 signals:
  void PreviewRequested();
  void AddRequested();

 private:
  void ColourDigits(const QString& text);
  void TakePickedColour(int bgr);

  LayoutChoiceBox* layout_;
  EditBox* x_;
  EditBox* y_;
  EditBox* size_;
  EditBox* colour_;
  ColourPickerButton* picker_;
  QComboBox* style_;
  QComboBox* mode_;
  EditBox* family_;
  EditBox* opacity_;
  EditBox* text_;
  EffectsDialog* effects_;
};
