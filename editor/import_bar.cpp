// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/import_bar.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "document/text_to_int.h"
#include "editor/control_factory.h"
#include "editor/edit_box.h"
#include "editor/file_drop_filter.h"

namespace {

// Lays out the import bar and reports the main picture's path through MainPathChanged. The path
// can come from the file dialog, a drop, the program or the keyboard; all four end in the path
// box, whose TextChanged decides between reporting now and waiting for this pause. The radio
// buttons choose the preview size and enable the two size boxes.
constexpr std::chrono::milliseconds kTypingPause{400};

}  // namespace

ImportBar::ImportBar(FileChooser& chooser, QWidget* parent)
    : QGroupBox(QStringLiteral("导入"), parent), dialog_(chooser) {
  setObjectName(QStringLiteral("分组框4"));
  MakeLabel(this, QStringLiteral("标签15"), QStringLiteral("图片"), {10, 16, 26, 17});
  path_ = MakeEditBox(this, QStringLiteral("导入主路径"),
                      QStringLiteral("点击右侧按钮选择或拖放至此编辑框"), {40, 13, 894, 20},
                      EditKind::kFreeLeft);
  auto* choose = MakeButton(this, QStringLiteral("从文件导入主图片"), QStringLiteral("从文件导入"),
                            {936, 11, 72, 24});
  MakeLabel(this, QStringLiteral("标签17"), QStringLiteral("预览缩放:"), {1011, 17, 56, 13});
  automatic_ = Place(new QRadioButton(QStringLiteral("按图片大小自动缩放"), this),
                     QStringLiteral("自动缩放单选框"), {1068, 15, 128, 18});
  automatic_->setChecked(true);
  custom_ = Place(new QRadioButton(QStringLiteral("使用自定义宽高:"), this),
                  QStringLiteral("自定义缩放单选框"), {1199, 15, 110, 18});
  custom_width_ = MakeEditBox(this, QStringLiteral("自定义宽编辑框"), QString(), {1310, 13, 74, 20},
                              EditKind::kIntegerCentred);
  NarrowToFit(MakeLabel(this, QStringLiteral("标签16"), QStringLiteral("X"), {1386, 16, 5, 16}));
  custom_height_ = MakeEditBox(this, QStringLiteral("自定义高编辑框"), QString(),
                               {1393, 13, 74, 20}, EditKind::kIntegerCentred);
  // setChecked() emits no clicked signal, so the size boxes must be switched off here to match the
  // preset button.
  EnableCustomSize(false);

  // The filter belongs to path_, so it needs no member here.
  auto* drop = new FileDropFilter(path_);
  connect(drop, &FileDropFilter::FilesDropped, path_,
          [this](const QStringList& paths) { path_->SetText(GotFileText(paths)); });
  connect(choose, &QPushButton::clicked, this, [this] { path_->SetText(dialog_.Open()); });
  // A path written by the dialog, a drop or the program loads at once; a typed one after a
  // pause, so that a half-typed path does not load at every key.
  typing_pause_ = new QTimer(this);
  typing_pause_->setSingleShot(true);
  typing_pause_->setInterval(kTypingPause);
  // Reads the box when the pause ends, so the path sent is the latest one.
  connect(typing_pause_, &QTimer::timeout, this, [this] { emit MainPathChanged(MainPath()); });
  connect(path_, &EditBox::TextChanged, this, [this](const QString& path) {
    if (path_->isModified()) {
      // start() on a running timer begins the pause anew: keys 100 ms apart give one signal, 400
      // ms after the last.
      typing_pause_->start();
    } else {
      // Drops a typed path still waiting, which would otherwise be reported a second time after
      // this one.
      typing_pause_->stop();
      emit MainPathChanged(path);
    }
  });
  connect(automatic_, &QRadioButton::clicked, this, [this] { EnableCustomSize(false); });
  connect(custom_, &QRadioButton::clicked, this, [this] { EnableCustomSize(true); });
}

QString ImportBar::MainPath() const { return path_->text(); }

void ImportBar::SetMainPath(const QString& path) { path_->SetText(path); }

bool ImportBar::CustomSizeSelected() const { return custom_->isChecked(); }

// Reads the boxes whichever radio button is on; CustomSizeSelected() tells whether the size
// applies.
QSize ImportBar::CustomSize() const {
  return QSize(TextToInt(custom_width_->text()), TextToInt(custom_height_->text()));
}

void ImportBar::FitWidth(int width) {
  // The first call records the layout as made, before anything moves. Later calls all measure from
  // it, so repeated resizing does not add up errors.
  if (made_width_ == 0) {
    made_width_ = this->width();
    made_path_width_ = path_->width();
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->x() > path_->x()) right_of_path_.append({control, control->x()});
    }
  }
  const int change = width - made_width_;
  resize(width, height());
  path_->resize(made_path_width_ + change, path_->height());
  // With the bar 100 wider than made, the path box grows by 100 and a control made at x 936 goes
  // to 1036; what lies left of the path box stays.
  for (const auto& [control, x] : right_of_path_) control->move(x + change, control->y());
}

void ImportBar::EnableCustomSize(bool enabled) {
  custom_width_->setEnabled(enabled);
  custom_height_->setEnabled(enabled);
}
