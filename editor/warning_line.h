// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QLabel>
#include <QVector>

#include "editor/layer_check.h"
#include "engine/pass_input.h"

/// The red line under the canvas ("预览警告"): the layers of the last preview whose picture is
/// missing or whose font is not installed, then the marks that preview shows less than half of.
/// Hidden while it has nothing to say.
class WarningLine : public QLabel {
  Q_OBJECT

 public:
  explicit WarningLine(QWidget* parent);

  /// A preview of these layers (the listed ones, then the edited one) was asked for: checks
  /// them; the cut marks of an earlier preview stay until that one's arrive.
  void PreviewStarted(const PassInput& input);
  /// The marks the preview of `input` shows less than half of.
  void ShowCutMarks(const PassInput& input, const QVector<CutMark>& cut);
  /// Another main image is shown: the marks of the last preview say nothing of it.
  void ForgetCutMarks();

 private:
  void Show();

  LayerCheck check_;
  QString cut_;
};
