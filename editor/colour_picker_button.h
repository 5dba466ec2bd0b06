// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QColor>
#include <QToolButton>
#include <memory>

#include "editor/colour_chooser.h"

/// A colour picker: a button showing the current colour whose drop-down offers a grid of fixed
/// colours and the entry "其它颜色..." (the colour dialog, opaque colours only). The colour is
/// read as 0x00BBGGRR; ColourChanged follows every pick by the user.
class ColourPickerButton : public QToolButton {
  Q_OBJECT

 public:
  /// Each swatch of the palette is a QToolButton carrying its colour in this property.
  static constexpr const char* kSwatchColourProperty = "swatchColour";

  explicit ColourPickerButton(QWidget* parent);

  /// The current colour as 0x00BBGGRR.
  int Colour() const;
  /// Shows a colour typed elsewhere as the current one; ColourChanged does not follow.
  void FollowColour(int bgr);
  /// "其它颜色..." asks `chooser` (which outlives the button) instead of the colour dialog.
  void UseColourChooser(ColourChooser& chooser) { chooser_ = &chooser; }

 signals:
  void ColourChanged(int bgr);

 private:
  void Pick(const QColor& colour);
  void ChooseOtherColour();
  void ShowColour();

  QColor colour_ = Qt::black;
  DialogColourChooser dialog_;
  ColourChooser* chooser_ = &dialog_;
};
