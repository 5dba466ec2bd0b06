// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/picture_layer_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "document/text_to_int.h"
#include "editor/control_factory.h"
#include "editor/edit_box.h"
#include "editor/effects_dialog.h"
#include "editor/file_drop_filter.h"
#include "editor/fixed_blank_label.h"
#include "editor/layout_choice_box.h"
#include "editor/loaded_image.h"
#include "editor/multi_line_button.h"
#include "editor/ui_text.h"

namespace {

/// The width of a blank the layout was measured with: the boxes lie over the seven blanks of
/// the zoom and rotation captions, and their unit signs land right of the boxes.
constexpr int kLayoutBlankWidth = 6;

}  // namespace

// Creates the controls at fixed places first and connects them last, so the hint put into the path
// box at creation does not reach ShowThumbnail. Controls made with this panel as parent are
// deleted with it.
PictureLayerPanel::PictureLayerPanel(FileChooser& chooser, QWidget* parent)
    : QGroupBox(QStringLiteral("添加图片"), parent), dialog_(chooser) {
  setObjectName(QStringLiteral("分组框2"));
  const auto integer = EditKind::kIntegerCentred;
  // The boxes start with the edited layer's defaults; the path box with its hint.
  const PictureLayerFields start;
  layout_ = new LayoutChoiceBox(this, QStringLiteral("图片"), {222, 0, 108, 16}, {332, 0, 44, 16});
  MakeLabel(this, QStringLiteral("标签10"), QStringLiteral("图片"), {9, 18, 26, 17});
  path_ = MakeEditBox(this, QStringLiteral("导入路径"),
                      QStringLiteral("点击右侧按钮选择或拖放至此编辑框"), {39, 15, 264, 20},
                      EditKind::kFreeLeft);
  auto* choose = MakeButton(this, QStringLiteral("从文件导入图片"), QStringLiteral("从文件导入"),
                            {305, 13, 72, 24});
  thumbnail_ = Place(new QLabel(this), QStringLiteral("导入预览"), {8, 38, 266, 172});
  thumbnail_->setScaledContents(true);
  MakeLabel(this, QStringLiteral("标签11"), QStringLiteral("位置x"), {280, 40, 32, 16});
  x_ = MakeEditBox(this, QStringLiteral("px1"), start.x, {312, 41, 64, 14}, integer);
  MakeLabel(this, QStringLiteral("标签12"), QStringLiteral("位置y"), {280, 57, 32, 16});
  y_ = MakeEditBox(this, QStringLiteral("py1"), start.y, {312, 57, 64, 14}, integer);
  Place(new FixedBlankLabel(QStringLiteral("图片缩放       %"), kLayoutBlankWidth, this),
        QStringLiteral("标签13"), {280, 76, 99, 15});
  zoom_ = MakeEditBox(this, QStringLiteral("水印缩放"), start.zoom, {331, 75, 36, 14}, integer);
  Place(new FixedBlankLabel(QStringLiteral("图片旋转       °"), kLayoutBlankWidth, this),
        QStringLiteral("标签14"), {280, 92, 99, 15});
  rotation_ =
      MakeEditBox(this, QStringLiteral("水印旋转"), start.rotation, {331, 91, 36, 14}, integer);
  // Starts disabled; within this class only the TurnToggled connection below changes that. Its
  // text is still read by Fields() while it is disabled.
  rotation_->setEnabled(false);
  auto* show_effects =
      MakeButton(this, QStringLiteral("图片效果按钮"), QStringLiteral("效果…"), {150, 0, 68, 16});
  show_effects->setToolTip(QStringLiteral("转动、平铺"));
  effects_ = new EffectsDialog(EffectsDialog::Kind::kPicture, QStringLiteral("图片"), this);
  auto* preview =
      MakeButton(this, QStringLiteral("图片预览"), QStringLiteral("↓预览↓"), {279, 107, 101, 38});
  auto* add = Place(new MultiLineButton(QStringLiteral("→\n添加到输出列表\n→"), this),
                    QStringLiteral("图片添加至列表"), {279, 144, 101, 38});
  // Nothing enables or reads it.
  Place(new QCheckBox(QStringLiteral("压缩图片"), this), QStringLiteral("选择框1"),
        {283, 186, 92, 24})
      ->setEnabled(false);

  auto* drop = new FileDropFilter(path_);
  // Dropped files and the button's dialog both end in path_->SetText, so the path box is the
  // single source of the file name and the thumbnail follows from its TextChanged, whichever way
  // the name came in.
  connect(drop, &FileDropFilter::FilesDropped, path_,
          [this](const QStringList& paths) { path_->SetText(GotFileText(paths)); });
  connect(choose, &QPushButton::clicked, this, [this] { path_->SetText(dialog_.Open()); });
  connect(path_, &EditBox::TextChanged, this, &PictureLayerPanel::ShowThumbnail);
  connect(show_effects, &QPushButton::clicked, effects_, &EffectsDialog::Reveal);
  connect(effects_, &EffectsDialog::TurnToggled, rotation_, &QWidget::setEnabled);
  connect(preview, &QPushButton::clicked, this, &PictureLayerPanel::PreviewRequested);
  connect(add, &QPushButton::clicked, this, &PictureLayerPanel::AddRequested);
}

// Only looks at the text: a name that is neither blank nor the hint counts as chosen, even if no
// such file exists or it cannot be loaded.
bool PictureLayerPanel::PictureChosen() const {
  const QString path = path_->text().trimmed();
  const QString prompt = QStringLiteral("点击右侧按钮选择或拖放至此编辑框");
  // The hint is compared both as written in the source and as UiText gives it, since the box may
  // hold either form. Both literals must stay equal to the hint passed in the constructor, or the
  // untouched box would count as a chosen picture.
  return !path.isEmpty() && path != prompt && path != UiText("点击右侧按钮选择或拖放至此编辑框");
}

// Copies the box texts as they stand, without trimming or checking them, so a half-typed number
// reaches the caller unchanged.
PictureLayerFields PictureLayerPanel::Fields() const {
  PictureLayerFields fields;
  fields.x = x_->text();
  fields.y = y_->text();
  fields.path = path_->text();
  fields.zoom = zoom_->text();
  fields.rotation = rotation_->text();
  fields.layout = layout_->Choice();
  fields.effects = effects_->Effects();
  // While a turn is on, the rotation box holds the angle, so its text replaces the angle that
  // Effects() returned. Without a turn that angle is left alone and the box's text travels only in
  // fields.rotation.
  if (effects_->Turned()) fields.effects.angle = TextToInt(fields.rotation);
  return fields;
}

// Position texts are written as stored, not worked out again from the layout choice. The rotation
// box's enabled state is not set directly here; it depends on effects_ emitting TurnToggled.
void PictureLayerPanel::SetFields(const PictureLayerFields& fields) {
  layout_->SetChoice(fields.layout);
  path_->SetText(fields.path);
  x_->SetText(fields.x);
  y_->SetText(fields.y);
  zoom_->SetText(fields.zoom);
  rotation_->SetText(fields.rotation);
  effects_->SetEffects(fields.effects);
}

// The result depends on the layout choice held at this moment, so a new choice must be set before
// this is called.
void PictureLayerPanel::SetPosition(const QRect& mark, const QSize& image) {
  const auto [x, y] = layout_->PositionTexts(mark, image);
  SetPositionTexts(x, y);
}

// Bypasses the layout choice, so texts saved earlier come back exactly, whatever the choice is
// now.
void PictureLayerPanel::SetPositionTexts(const QString& x, const QString& y) {
  x_->SetText(x);
  y_->SetText(y);
}

// Runs on the calling thread for each reported change of the path text, so it also sees unfinished
// names while the user types.
void PictureLayerPanel::ShowThumbnail(const QString& path) {
  // Stretched to the box, as a picture box shows it; scaled once here so a large file is not
  // kept at full size for the thumbnail.
  const LoadedImage loaded = LoadImageFile(path);
  // A path that does not load, such as the hint or a partial name, empties the preview, so the
  // previous picture is not left standing beside a different path.
  if (loaded.image.isNull()) {
    thumbnail_->clear();
    return;
  }
  // The label's size is the 266 by 172 given in the constructor, so a 1000 by 1000 picture is
  // squashed to exactly that.
  thumbnail_->setPixmap(QPixmap::fromImage(
      loaded.image.scaled(thumbnail_->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}
