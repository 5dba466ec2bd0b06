// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/preset_flow.h"

#include <QFile>
#include <QPushButton>
#include <QStandardItemModel>

#include "editor/preset_box.h"
#include "editor/ui_text.h"
#include "exchange/message_sink.h"

// Ties the combo of presets and its two buttons to the preset files and to the window's callbacks.
// Row 0 of the combo is a caption, so every method takes an index of 0 or less as no preset
// chosen. The list is read again by Refresh each time the combo is about to open, and after a save
// or a delete. Loading hands the rows and then the output options to the window; saving collects
// both from it.
PresetFlow::PresetFlow(PresetBox* box, QPushButton* save, QPushButton* remove, PresetWindow window,
                       MessageSink& messages, QObject* parent)
    : QObject(parent), box_(box), window_(std::move(window)), messages_(messages) {
  Refresh();
  connect(box_, &PresetBox::AboutToOpen, this, &PresetFlow::Refresh);
  // Qt sends activated for a user's choice but not for setCurrentIndex, so the selections made in
  // Refresh and Load do not load a preset again.
  connect(box_, &QComboBox::activated, this, [this](int index) {
    if (index > 0) Load(box_->itemText(index));
  });
  connect(save, &QPushButton::clicked, this, &PresetFlow::Save);
  connect(remove, &QPushButton::clicked, this, &PresetFlow::Delete);
}

void PresetFlow::Refresh() {
  // The choice is kept by name, since row numbers shift when presets come or go, and it must be
  // read before clear() empties the combo.
  const QString chosen = box_->currentIndex() > 0 ? box_->currentText() : QString();
  box_->clear();
  box_->addItem(UiText("预设"));
  auto* model = qobject_cast<QStandardItemModel*>(box_->model());
  for (const PresetEntry& preset : ListPresets()) {
    box_->addItem(preset.name);
    const int index = box_->count() - 1;
    box_->setItemData(index, preset.problem.isEmpty() ? preset.summary : preset.problem,
                      Qt::ToolTipRole);
    if (!preset.problem.isEmpty() && model) model->item(index)->setEnabled(false);
  }
  // findText gives -1 for a preset that is gone, and max(0, -1) falls back to the caption in row
  // 0.
  box_->setCurrentIndex(std::max(0, box_->findText(chosen)));
}

void PresetFlow::Load(const QString& name) {
  const Result<Preset> preset = ReadPreset(PresetPath(name));
  if (!preset) {
    messages_.ShowMessage(UiText("预设“%1”不能载入：%2").arg(name, preset.Why().detail),
                          UiText("出错了"));
    Refresh();
    return;
  }
  window_.import_rows(preset->rows);
  window_.apply_output(preset->output);
  box_->setCurrentIndex(std::max(0, box_->findText(name)));
}

void PresetFlow::Save() {
  const QString proposed = box_->currentIndex() > 0 ? box_->currentText() : QString();
  const std::optional<QString> answer =
      messages_.AskText(UiText("预设的名称："), UiText("存为预设"), proposed);
  if (!answer) return;
  const QString name = answer->trimmed();
  // Checked before PresetPath is given the name, so a name with a slash in it never becomes a path
  // here.
  if (PresetNameProblem(name)) {
    messages_.ShowMessage(UiText("预设的名称为 1 到 100 个字符，不含 / 、\\ 和控制字符，"
                                 "也不以 . 开头。"),
                          UiText("出错了"));
    return;
  }
  if (QFile::exists(PresetPath(name)) &&
      !messages_.AskYesNo(UiText("预设“%1”已存在。要替换它吗？").arg(name), UiText("存为预设"))) {
    return;
  }
  const Result<void> written = WritePreset(name, window_.rows(), window_.batch_options());
  if (!written) {
    messages_.ShowMessage(UiText("预设没有保存：%1").arg(written.Why().detail), UiText("出错了"));
    return;
  }
  // A new name is only in the combo once the folder has been read again, so findText has to come
  // after this.
  Refresh();
  box_->setCurrentIndex(std::max(0, box_->findText(name)));
  messages_.ShowMessage(UiText("预设“%1”已保存。").arg(name), UiText("成功"));
}

void PresetFlow::Delete() {
  if (box_->currentIndex() <= 0) {
    messages_.ShowMessage(UiText("请先在预设列表中选一个预设。"), UiText("删除预设"));
    return;
  }
  const QString name = box_->currentText();
  if (!messages_.AskYesNo(UiText("要删除预设“%1”吗？").arg(name), UiText("删除预设"))) return;
  const Result<void> removed = DeletePreset(name);
  if (!removed) {
    messages_.ShowMessage(UiText("预设没有删除：%1").arg(removed.Why().detail), UiText("出错了"));
  }
  // With the caption chosen first, Refresh has no name to keep, so the caption stays even when the
  // removal failed and the preset is still listed.
  box_->setCurrentIndex(0);
  Refresh();
}
