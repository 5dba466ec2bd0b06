// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/colour_chooser.h"

#include <QColorDialog>

std::optional<QColor> DialogColourChooser::ChooseColour(const QColor& initial, QWidget* parent) {
  const QColor colour = QColorDialog::getColor(initial, parent);
  // getColor returns an invalid colour when the dialog is cancelled; it becomes nullopt, so
  // callers get only valid colours.
  if (!colour.isValid()) return std::nullopt;
  return colour;
}
