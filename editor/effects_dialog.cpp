// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/effects_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "document/row_effects.h"
#include "editor/colour_picker_button.h"
#include "engine/bgr_colour.h"

namespace {

// Builds the effects window of one text or picture group and turns its controls into a
// StampEffects and back. The constructor adds the form rows one after another, and the widgets
// themselves are the only state: Effects() reads them afresh, SetEffects() writes them. A
// picture's window gets no text rows, so those members stay null and template_ stands for the
// whole set in the null checks. Colours are held as text in line edits; this helper reads one and
// gives the fallback when the text is not a colour.
QColor ColourOf(const QLineEdit* edit, const QColor& fallback) {
  return EffectColourOfText(edit->text()).value_or(fallback);
}

QDoubleSpinBox* MakeSpin(QWidget* parent, const QString& name, double low, double high,
                         const QString& suffix) {
  auto* spin = new QDoubleSpinBox(parent);
  spin->setObjectName(name);
  spin->setRange(low, high);
  // setValue() rounds to this one decimal and clamps to the range, so Effects() can return a
  // slightly different number than SetEffects() was given: 2.26 comes back as 2.3.
  spin->setDecimals(1);
  spin->setSuffix(suffix);
  // Without keyboard tracking, typing 12.5 reports one value change when the entry is finished
  // instead of one at each key.
  spin->setKeyboardTracking(false);
  return spin;
}

// A colour as "#RRGGBB" or "#AARRGGBB" text, with a picker that sets its red, green and blue
// and keeps its alpha.
QLineEdit* MakeColour(QWidget* parent, const QString& name, const QColor& start, QHBoxLayout* row) {
  auto* edit = new QLineEdit(EffectColourText(start), parent);
  edit->setObjectName(name);
  // The validator still lets a partly typed colour stand in the box, so every reader of the text
  // must cope with one that gives no colour.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(EffectColourPattern()), edit));
  // "#" and eight hex digits, the longer of the two forms.
  edit->setMaxLength(9);
  edit->setToolTip(QStringLiteral("颜色：#RRGGBB，或带不透明度 #AARRGGBB（00 透明，ff 不透明）"));
  auto* picker = new ColourPickerButton(parent);
  picker->setObjectName(name + QStringLiteral("选择器"));
  // The edit got its text in its constructor, before the connection below exists, so the picker
  // has to be given the start colour by hand.
  picker->FollowColour(BgrFromColour(start));
  // The picker's number carries no alpha, so the alpha is taken from the text being replaced: with
  // "#80112233" in the box, picking pure red keeps alpha 80 and changes only the rest. Text that
  // is no colour falls back to black, which makes the pick opaque.
  QObject::connect(picker, &ColourPickerButton::ColourChanged, edit, [edit](int bgr) {
    QColor colour = ColourFromBgr(bgr);
    colour.setAlpha(ColourOf(edit, Qt::black).alpha());
    edit->setText(EffectColourText(colour));
  });
  QObject::connect(edit, &QLineEdit::textChanged, picker, [edit, picker] {
    // While the text is not a colour the picker stays at the last one that was.
    if (const std::optional<QColor> colour = EffectColourOfText(edit->text())) {
      picker->FollowColour(BgrFromColour(*colour));
    }
  });
  row->addWidget(edit);
  row->addWidget(picker);
  return edit;
}

// The row is made without a parent; addRow() hands it to the form, which then owns it.
QHBoxLayout* AddRow(QFormLayout* form, const QString& caption) {
  auto* row = new QHBoxLayout;
  form->addRow(caption, row);
  return row;
}

QLabel* Caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

const QString kPixels = QStringLiteral(" px");
const QString kDegrees = QStringLiteral(" °");

// The items of the tiling combo, in order.
enum class TilingChoice { kNone = 0, kGrid = 1, kDiagonal = 2 };

// The result doubles as the combo index in SetEffects(), so the enum values and the order of the
// combo's items must change together.
TilingChoice TilingChoiceOf(const std::optional<StampTiling>& tiling) {
  if (!tiling) return TilingChoice::kNone;
  return tiling->pattern == StampTiling::Pattern::kDiagonal ? TilingChoice::kDiagonal
                                                            : TilingChoice::kGrid;
}

}  // namespace

EffectsDialog::EffectsDialog(Kind kind, const QString& name_prefix, QWidget* group)
    : QDialog(group) {
  setObjectName(name_prefix + QStringLiteral("效果"));
  setWindowTitle(kind == Kind::kText ? QStringLiteral("文字效果") : QStringLiteral("图片效果"));
  auto* form = new QFormLayout(this);
  // The order of these calls is the order of the rows on screen. All four text rows are made or
  // none, which is what lets a check of template_ alone cover the outline, shadow and box
  // controls.
  if (kind == Kind::kText) {
    AddTemplateRow(form, name_prefix);
    AddOutlineRow(form, name_prefix);
    AddShadowRow(form, name_prefix);
    AddBoxRow(form, name_prefix);
  }
  AddTurnRow(form, name_prefix, kind);
  AddTilingRow(form, name_prefix);
}

void EffectsDialog::AddTemplateRow(QFormLayout* form, const QString& name_prefix) {
  template_ = new QCheckBox(QStringLiteral("按每张照片填入 {name} {date:yyyy-MM-dd} {camera} "
                                           "{counter:1:3} 等"),
                            this);
  template_->setObjectName(name_prefix + QStringLiteral("模板"));
  template_->setToolTip(QStringLiteral(
      "文字模板：{name} {ext} {date:格式} {camera} {lens} {iso} {f} {exposure} {focal} "
      "{artist} {copyright} {width} {height} {counter:起始:位数}；{字段|缺省} 在照片没有该项时"
      "写缺省；{{ 写一个括号。"));
  form->addRow(QStringLiteral("模板"), template_);
}

void EffectsDialog::AddOutlineRow(QFormLayout* form, const QString& name_prefix) {
  QHBoxLayout* outline = AddRow(form, QStringLiteral("描边"));
  // The outline has no check box: a width of 0 means no outline, both when reading and when
  // writing.
  outline_width_ =
      MakeSpin(this, name_prefix + QStringLiteral("描边宽度"), 0, kMaxEffectPixels, kPixels);
  outline->addWidget(outline_width_);
  outline_colour_ = MakeColour(this, name_prefix + QStringLiteral("描边颜色"), Qt::black, outline);
}

void EffectsDialog::AddShadowRow(QFormLayout* form, const QString& name_prefix) {
  QHBoxLayout* shadow = AddRow(form, QStringLiteral("阴影"));
  shadow_ = new QCheckBox(this);
  shadow_->setObjectName(name_prefix + QStringLiteral("阴影"));
  shadow->addWidget(shadow_);
  // Offsets may be negative, to throw the shadow left or up; the blur starts at 0.
  shadow_x_ = MakeSpin(this, name_prefix + QStringLiteral("阴影X"), -kMaxEffectPixels,
                       kMaxEffectPixels, kPixels);
  shadow_y_ = MakeSpin(this, name_prefix + QStringLiteral("阴影Y"), -kMaxEffectPixels,
                       kMaxEffectPixels, kPixels);
  shadow_blur_ =
      MakeSpin(this, name_prefix + QStringLiteral("阴影模糊"), 0, kMaxBlurPixels, kPixels);
  // These values are what a first tick of the check box yields. They are set while the box is
  // still off, and Effects() ignores them until it is on.
  shadow_x_->setValue(2);
  shadow_y_->setValue(2);
  shadow_blur_->setValue(3);
  shadow->addWidget(Caption(this, QStringLiteral("偏移")));
  shadow->addWidget(shadow_x_);
  shadow->addWidget(shadow_y_);
  shadow->addWidget(Caption(this, QStringLiteral("模糊")));
  shadow->addWidget(shadow_blur_);
  // The start colour is also the fallback in Effects(), so a colour text that cannot be read gives
  // the same shade as an untouched one.
  shadow_colour_ =
      MakeColour(this, name_prefix + QStringLiteral("阴影颜色"), DefaultEffectShade(), shadow);
}

void EffectsDialog::AddBoxRow(QFormLayout* form, const QString& name_prefix) {
  QHBoxLayout* box = AddRow(form, QStringLiteral("底框"));
  box_ = new QCheckBox(this);
  box_->setObjectName(name_prefix + QStringLiteral("底框"));
  box->addWidget(box_);
  box_padding_ =
      MakeSpin(this, name_prefix + QStringLiteral("底框边距"), 0, kMaxEffectPixels, kPixels);
  box_radius_ =
      MakeSpin(this, name_prefix + QStringLiteral("底框圆角"), 0, kMaxEffectPixels, kPixels);
  box_padding_->setValue(6);
  box_radius_->setValue(4);
  box->addWidget(Caption(this, QStringLiteral("边距")));
  box->addWidget(box_padding_);
  box->addWidget(Caption(this, QStringLiteral("圆角")));
  box->addWidget(box_radius_);
  box_colour_ =
      MakeColour(this, name_prefix + QStringLiteral("底框颜色"), DefaultEffectShade(), box);
}

// angle_ is made for a text only. For a picture it stays null and a caption points to the group's
// rotation box instead, so any use of angle_ needs a null check.
void EffectsDialog::AddTurnRow(QFormLayout* form, const QString& name_prefix, Kind kind) {
  QHBoxLayout* turn = AddRow(form, QStringLiteral("转动"));
  turn_ = new QCheckBox(this);
  turn_->setObjectName(name_prefix + QStringLiteral("转动"));
  turn->addWidget(turn_);
  if (kind == Kind::kText) {
    angle_ = MakeSpin(this, name_prefix + QStringLiteral("转动角度"), -360, 360, kDegrees);
    angle_->setToolTip(QStringLiteral("顺时针，绕锚点（自由时绕左上角）转动"));
    turn->addWidget(angle_);
  } else {
    turn->addWidget(Caption(this, QStringLiteral("按“图片旋转”框的角度，顺时针绕锚点转动")));
  }
  turn->addStretch();
  // toggled() also fires when the program changes the check box, so SetEffects() can emit
  // TurnToggled just as a click does.
  connect(turn_, &QCheckBox::toggled, this, &EffectsDialog::TurnToggled);
}

void EffectsDialog::AddTilingRow(QFormLayout* form, const QString& name_prefix) {
  QHBoxLayout* tiling = AddRow(form, QStringLiteral("平铺"));
  tiling_ = new QComboBox(this);
  tiling_->setObjectName(name_prefix + QStringLiteral("平铺"));
  // In the order of TilingChoice.
  tiling_->addItems({QStringLiteral("不平铺"), QStringLiteral("网格"), QStringLiteral("斜向错开")});
  tiling->addWidget(tiling_);
  // The gaps carry no suffix because their unit follows that of the position, pixels or percent,
  // as the tooltip says.
  gap_x_ = MakeSpin(this, name_prefix + QStringLiteral("平铺间距X"), 0, 100000, QString());
  gap_y_ = MakeSpin(this, name_prefix + QStringLiteral("平铺间距Y"), 0, 100000, QString());
  gap_x_->setToolTip(QStringLiteral("标记之间的间距，单位同位置（px 或短边的 %）"));
  gap_y_->setToolTip(gap_x_->toolTip());
  tile_angle_ = MakeSpin(this, name_prefix + QStringLiteral("平铺角度"), -360, 360, kDegrees);
  tiling->addWidget(Caption(this, QStringLiteral("间距")));
  tiling->addWidget(gap_x_);
  tiling->addWidget(gap_y_);
  tiling->addWidget(Caption(this, QStringLiteral("角度")));
  tiling->addWidget(tile_angle_);
}

StampEffects EffectsDialog::Effects() const {
  StampEffects effects;
  if (template_ != nullptr) {
    effects.is_template = template_->isChecked();
    // Only effects that are switched on are filled in; the others stay as a fresh StampEffects has
    // them, whatever their controls hold.
    if (outline_width_->value() > 0) {
      effects.outline = TextOutline{outline_width_->value(), ColourOf(outline_colour_, Qt::black)};
    }
    if (shadow_->isChecked()) {
      effects.shadow = TextShadow{shadow_x_->value(), shadow_y_->value(), shadow_blur_->value(),
                                  ColourOf(shadow_colour_, DefaultEffectShade())};
    }
    if (box_->isChecked()) {
      effects.box = BackgroundBox{box_padding_->value(), box_radius_->value(),
                                  ColourOf(box_colour_, DefaultEffectShade())};
    }
  }
  // A ticked turn box in a picture's window leaves the angle unset here; the group learns of the
  // tick from Turned() or TurnToggled.
  if (angle_ != nullptr && turn_->isChecked()) effects.angle = angle_->value();
  const auto tiling = static_cast<TilingChoice>(tiling_->currentIndex());
  // Naming both tiled choices, rather than testing for "not kNone", keeps an index of -1 (a combo
  // with no current item) from becoming a tiling.
  if (tiling == TilingChoice::kGrid || tiling == TilingChoice::kDiagonal) {
    effects.tiling = StampTiling{tiling == TilingChoice::kDiagonal ? StampTiling::Pattern::kDiagonal
                                                                   : StampTiling::Pattern::kGrid,
                                 gap_x_->value(), gap_y_->value(), tile_angle_->value()};
  }
  return effects;
}

void EffectsDialog::SetEffects(const StampEffects& effects) {
  if (template_ != nullptr) {
    template_->setChecked(effects.is_template);
    // Writing 0 is what removes an outline; its colour text is left alone and comes back into use
    // once the width is raised again.
    outline_width_->setValue(effects.outline ? effects.outline->width : 0);
    if (effects.outline) outline_colour_->setText(EffectColourText(effects.outline->colour));
    shadow_->setChecked(effects.shadow.has_value());
    // An absent effect only clears its check box. If the last shadow had offsets 5 and -3, those
    // numbers stay in the boxes and apply again when the user ticks it. The background box and the
    // tiling work the same way.
    if (effects.shadow) {
      shadow_x_->setValue(effects.shadow->dx);
      shadow_y_->setValue(effects.shadow->dy);
      shadow_blur_->setValue(effects.shadow->blur);
      shadow_colour_->setText(EffectColourText(effects.shadow->colour));
    }
    box_->setChecked(effects.box.has_value());
    if (effects.box) {
      box_padding_->setValue(effects.box->padding);
      box_radius_->setValue(effects.box->radius);
      box_colour_->setText(EffectColourText(effects.box->colour));
    }
  }
  // If this changes the check box, TurnToggled goes out at once, before the angle and the tiling
  // below are written; a slot that reads Effects() then still sees their old values.
  turn_->setChecked(effects.angle.has_value());
  // For a picture only the presence of an angle counts here, not its value.
  if (angle_ != nullptr && effects.angle) angle_->setValue(*effects.angle);
  tiling_->setCurrentIndex(static_cast<int>(TilingChoiceOf(effects.tiling)));
  if (effects.tiling) {
    gap_x_->setValue(effects.tiling->gap_x);
    gap_y_->setValue(effects.tiling->gap_y);
    tile_angle_->setValue(effects.tiling->angle);
  }
}

bool EffectsDialog::Turned() const { return turn_->isChecked(); }

// show() opens a hidden window, raise() lifts one that is already open but covered, and
// activateWindow() asks for the keyboard focus.
void EffectsDialog::Reveal() {
  show();
  raise();
  activateWindow();
}
