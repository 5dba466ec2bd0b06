// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QColor>
#include <optional>

class QWidget;

/// Asks the user for a colour, starting from `initial`; nothing when the user cancels. The
/// window's pickers ask through this, so that tests can answer in place of the dialog.
class ColourChooser {
 public:
  virtual ~ColourChooser() = default;
  virtual std::optional<QColor> ChooseColour(const QColor& initial, QWidget* parent) = 0;
};

/// Qt's colour dialog (opaque colours only).
class DialogColourChooser : public ColourChooser {
 public:
  std::optional<QColor> ChooseColour(const QColor& initial, QWidget* parent) override;
};
