// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/recent_lists.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>

#include "editor/control_factory.h"
#include "editor/settings_store.h"
#include "editor/ui_text.h"

namespace {

// Keeps a short list of file paths and shows it in a drop-down. The constructor reads the paths
// from the settings; Add changes them, stores them again and calls Show, which rebuilds every row
// from files_. Rows for files carry the full path as item data and the caption has none, which is
// how a choice is told from the caption.
constexpr int kListWidth = 420;

}  // namespace

RecentLists::RecentLists(QWidget* group, const QRect& place, SettingsStore& settings)
    : QObject(group),
      box_(Place(new QComboBox(group), QStringLiteral("最近列表"), place)),
      settings_(settings) {
  box_->setStyleSheet(QStringLiteral("QComboBox { padding: 0 2px; }"));
  box_->view()->setMinimumWidth(kListWidth);
  box_->setToolTip(UiText("最近打开或保存的方案与 JSON 文件"));
  // Splitting an empty text still gives one empty string, which the check below keeps out of the
  // list.
  for (const QString& file : settings_.Text(SettingsStore::kRecentLists).split(u'\n')) {
    if (!file.isEmpty() && files_.size() < kCount) files_.append(file);
  }
  Show();
  connect(box_, &QComboBox::activated, this, [this](int index) {
    const QString path = box_->itemData(index).toString();
    box_->setCurrentIndex(0);
    if (!path.isEmpty()) emit Chosen(path);
  });
}

void RecentLists::Add(const QString& path) {
  if (path.isEmpty()) return;
  const QString file = QFileInfo(path).absoluteFilePath();
  // Removing before prepending moves a known file up instead of doubling it: a, b, c becomes c, a,
  // b when c is added.
  files_.removeAll(file);
  files_.prepend(file);
  while (files_.size() > kCount) files_.removeLast();
  settings_.SetText(SettingsStore::kRecentLists, files_.join(u'\n'));
  Show();
}

void RecentLists::Show() {
  box_->clear();
  box_->addItem(UiText("最近的列表"));
  for (const QString& file : files_) {
    box_->addItem(QFileInfo(file).fileName(), file);
    box_->setItemData(box_->count() - 1, QDir::toNativeSeparators(file), Qt::ToolTipRole);
  }
  box_->setEnabled(!files_.isEmpty());
  box_->setCurrentIndex(0);
}
