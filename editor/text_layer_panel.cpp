// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/text_layer_panel.h"

#include <QComboBox>
#include <QPushButton>

#include "document/text_to_int.h"
#include "editor/colour_picker_button.h"
#include "editor/control_factory.h"
#include "editor/edit_box.h"
#include "editor/effects_dialog.h"
#include "editor/font_box.h"
#include "editor/layout_choice_box.h"
#include "editor/start_fields.h"

namespace {

// Builds the group of controls for one text layer and moves that layer's values between the
// controls and a TextLayerFields. The controls themselves hold the state: Fields reads them all
// afresh and SetFields writes them all, with no second copy in the panel. The preview and add
// buttons only emit signals without values, so a receiver gets the layer through Fields. The
// colour box and the picker are linked both ways, and a picked colour reaches the layer as text in
// the box.
QComboBox* MakeCombo(QWidget* parent, const QString& name, const QStringList& items,
                     const QRect& geometry) {
  auto* combo = Place(new QComboBox(parent), name, geometry);
  combo->addItems(items);
  combo->setCurrentIndex(0);
  return combo;
}

}  // namespace

TextLayerPanel::TextLayerPanel(QWidget* parent) : QGroupBox(QStringLiteral("添加文字"), parent) {
  setObjectName(QStringLiteral("分组框1"));
  const auto integer = EditKind::kIntegerCentred;
  // The boxes start with the edited layer's defaults.
  const TextLayerFields start = StartTextFields();
  layout_ = new LayoutChoiceBox(this, QStringLiteral("文字"), {70, 0, 108, 16}, {180, 0, 44, 16});
  MakeLabel(this, QStringLiteral("标签1"), QStringLiteral("位置x"), {8, 16, 32, 16});
  x_ = MakeEditBox(this, QStringLiteral("px"), start.x, {40, 17, 64, 14}, integer);
  MakeLabel(this, QStringLiteral("标签2"), QStringLiteral("位置y"), {8, 33, 32, 16});
  y_ = MakeEditBox(this, QStringLiteral("py"), start.y, {40, 33, 64, 14}, integer);
  MakeLabel(this, QStringLiteral("标签5"), QStringLiteral("字体大小"), {108, 16, 52, 16});
  size_ = MakeEditBox(this, QStringLiteral("字体大小"), start.size, {160, 17, 64, 14}, integer);
  MakeLabel(this, QStringLiteral("标签4"), QStringLiteral("字体颜色"), {108, 33, 52, 16});
  colour_ = MakeEditBox(this, QStringLiteral("字体颜色"), start.colour, {160, 33, 64, 14}, integer);
  picker_ = Place(new ColourPickerButton(this), QStringLiteral("颜色选择器1"), {160, 48, 66, 23});
  MakeLabel(this, QStringLiteral("标签6"), QStringLiteral("字体类型"), {8, 51, 52, 16});
  // The row number is what Fields gives out as style_index, so the order of the items carries
  // meaning: 加粗 is 1 and 加粗倾斜 is 5. A new style put anywhere but at the end would change what
  // existing indexes select.
  style_ =
      MakeCombo(this, QStringLiteral("字体类型"),
                {QStringLiteral("默认"), QStringLiteral("加粗"), QStringLiteral("倾斜"),
                 QStringLiteral("删除线"), QStringLiteral("下划线"), QStringLiteral("加粗倾斜")},
                {60, 50, 99, 20});
  MakeLabel(this, QStringLiteral("标签7"), QStringLiteral("平滑模式"), {8, 71, 52, 16});
  // Here too the row is the value, and it is one more than the number in the item's text: 关闭 takes
  // row 0, so Mode-默认-0 is row 1 and Mode-最佳质量-4 is row 5.
  mode_ = MakeCombo(this, QStringLiteral("平滑模式"),
                    {QStringLiteral("关闭"), QStringLiteral("Mode-默认-0"),
                     QStringLiteral("Mode-抗锯齿-1"), QStringLiteral("Mode-不抗锯齿-2"),
                     QStringLiteral("Mode-最佳性能-3"), QStringLiteral("Mode-最佳质量-4")},
                    {60, 70, 164, 20});
  // MakeCombo leaves a combo on its first row, so the starting rows are set here, once the items
  // exist; an index set on an empty combo selects nothing.
  style_->setCurrentIndex(start.style_index);
  mode_->setCurrentIndex(start.mode_index);
  MakeLabel(this, QStringLiteral("标签3"), QStringLiteral("字体"), {8, 92, 32, 16});
  family_ = MakeEditBox(this, QStringLiteral("字体选择"), start.family, {36, 91, 188, 20},
                        EditKind::kFreeCentred);
  MakeLabel(this, QStringLiteral("标签8"), QStringLiteral("透明度"), {8, 111, 48, 24});
  // The opacity box gives up the right of its row to the effects button.
  opacity_ =
      MakeEditBox(this, QStringLiteral("字体透明度"), start.opacity, {49, 112, 110, 20}, integer);
  // The opacity box starts at 49 and is 110 wide, so it ends at 159, just before this button at
  // 160. Widening either one needs the other moved.
  auto* show_effects =
      MakeButton(this, QStringLiteral("文字效果按钮"), QStringLiteral("效果…"), {160, 111, 66, 22});
  show_effects->setToolTip(QStringLiteral("描边、阴影、底框、转动、平铺与文字模板"));
  // Made along with the panel and not at the first click, because Fields and SetFields use it even
  // if its window is never shown.
  effects_ = new EffectsDialog(EffectsDialog::Kind::kText, QStringLiteral("文字"), this);
  MakeLabel(this, QStringLiteral("标签9"), QStringLiteral("文本内容"), {8, 137, 48, 15});
  text_ = MakeEditBox(this, QStringLiteral("文本内容"), start.text, {64, 133, 160, 20},
                      EditKind::kFreeCentred);
  auto* preview =
      MakeButton(this, QStringLiteral("文本预览"), QStringLiteral("↓预览↓"), {6, 154, 219, 29});
  auto* add = MakeButton(this, QStringLiteral("文字添加至列表"), QStringLiteral("→添加到输出列表→"),
                         {6, 182, 219, 29});

  AttachFontCompletion(family_);
  colour_->ShowWholeText();
  connect(colour_, &EditBox::TextChanged, this, &TextLayerPanel::ColourDigits);
  connect(picker_, &ColourPickerButton::ColourChanged, this, &TextLayerPanel::TakePickedColour);
  connect(show_effects, &QPushButton::clicked, effects_, &EffectsDialog::Reveal);
  connect(preview, &QPushButton::clicked, this, &TextLayerPanel::PreviewRequested);
  connect(add, &QPushButton::clicked, this, &TextLayerPanel::AddRequested);
}

// The numbers are passed on as the text in their boxes, not parsed or checked here. A field added
// to the layer needs a line both here and in SetFields, or it is lost when a layer is written to
// the controls and read back.
TextLayerFields TextLayerPanel::Fields() const {
  TextLayerFields fields;
  fields.x = x_->text();
  fields.y = y_->text();
  fields.size = size_->text();
  fields.colour = colour_->text();
  fields.style_index = style_->currentIndex();
  fields.mode_index = mode_->currentIndex();
  fields.family = family_->text();
  fields.text = text_->text();
  fields.opacity = opacity_->text();
  fields.layout = layout_->Choice();
  fields.effects = effects_->Effects();
  return fields;
}

void TextLayerPanel::SetFields(const TextLayerFields& fields) {
  layout_->SetChoice(fields.layout);
  x_->SetText(fields.x);
  y_->SetText(fields.y);
  size_->SetText(fields.size);
  colour_->SetText(fields.colour);
  // Qt would clear the selection for an index outside the list, and Fields would then give out -1.
  // With six items, 0 to 5 are taken, while -1 and 6 leave the combo alone.
  if (fields.style_index >= 0 && fields.style_index < style_->count()) {
    style_->setCurrentIndex(fields.style_index);
  }
  if (fields.mode_index >= 0 && fields.mode_index < mode_->count()) {
    mode_->setCurrentIndex(fields.mode_index);
  }
  family_->SetText(fields.family);
  text_->SetText(fields.text);
  opacity_->SetText(fields.opacity);
  effects_->SetEffects(fields.effects);
}

void TextLayerPanel::SetPosition(const QRect& mark, const QSize& image) {
  const auto [x, y] = layout_->PositionTexts(mark, image);
  SetPositionTexts(x, y);
}

// Leaves the layout choice as it stands; only SetFields writes that together with the two texts.
void TextLayerPanel::SetPositionTexts(const QString& x, const QString& y) {
  x_->SetText(x);
  y_->SetText(y);
}

void TextLayerPanel::ColourDigits(const QString& text) {
  // The digits stay in the box's own text colour, readable for white too; the picker beside the
  // box shows the colour they name.
  picker_->FollowColour(TextToInt(text));
}

// Written as decimal digits, so 0x00FF00 appears as 65280. Going through the box keeps its text
// the one value that Fields reads for the colour.
void TextLayerPanel::TakePickedColour(int bgr) { colour_->SetText(QString::number(bgr)); }
