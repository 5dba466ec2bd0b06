// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QDialog>

#include "engine/stamp_effects.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLineEdit;

/// The effects of the layer a group edits, in a small window of their own: for a text its
/// caption template flag, outline, shadow, background box and turn; for both kinds the tiling. (A
/// picture's turn is the group's rotation box, enabled by the turn check box here.) A child of
/// the group, so that live preview watches its controls as the group's own. Not modal.
class EffectsDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { kText, kPicture };

  /// `name_prefix` ("文字" or "图片") starts each control's objectName.
  EffectsDialog(Kind kind, const QString& name_prefix, QWidget* group);

  /// The effects as the controls hold them; a picture's angle is left to the group.
  StampEffects Effects() const;
  /// Writes every control from the effects (a picture's turn check box from `angle`).
  void SetEffects(const StampEffects& effects);
  /// Whether the turn check box is on.
  bool Turned() const;
  /// Shows the window in front, where it was last.
  void Reveal();

 signals:
  /// The turn check box was switched.
  void TurnToggled(bool on);

 private:
  void AddTemplateRow(QFormLayout* form, const QString& name_prefix);
  void AddOutlineRow(QFormLayout* form, const QString& name_prefix);
  void AddShadowRow(QFormLayout* form, const QString& name_prefix);
  void AddBoxRow(QFormLayout* form, const QString& name_prefix);
  void AddTurnRow(QFormLayout* form, const QString& name_prefix, Kind kind);
  void AddTilingRow(QFormLayout* form, const QString& name_prefix);

  QCheckBox* template_ = nullptr;
  QDoubleSpinBox* outline_width_ = nullptr;
  QLineEdit* outline_colour_ = nullptr;
  QCheckBox* shadow_ = nullptr;
  QDoubleSpinBox* shadow_x_ = nullptr;
  QDoubleSpinBox* shadow_y_ = nullptr;
  QDoubleSpinBox* shadow_blur_ = nullptr;
  QLineEdit* shadow_colour_ = nullptr;
  QCheckBox* box_ = nullptr;
  QDoubleSpinBox* box_padding_ = nullptr;
  QDoubleSpinBox* box_radius_ = nullptr;
  QLineEdit* box_colour_ = nullptr;
  QCheckBox* turn_ = nullptr;
  QDoubleSpinBox* angle_ = nullptr;
  QComboBox* tiling_ = nullptr;
  QDoubleSpinBox* gap_x_ = nullptr;
  QDoubleSpinBox* gap_y_ = nullptr;
  QDoubleSpinBox* tile_angle_ = nullptr;
};
