// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QComboBox>

/// The combo of presets, `presetBox`: says when it is about to open, so that its list is read
/// from the folder as it stands then (presets come and go by hand and from the command line).
class PresetBox : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;

  void showPopup() override {
    emit AboutToOpen();
    QComboBox::showPopup();
  }

 signals:
  void AboutToOpen();
};
