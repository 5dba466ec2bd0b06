// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QStringList>

class QComboBox;
class QWidget;
class SettingsStore;

/// The drop-down "最近的列表" on the output group's title line: the last kCount workbooks and
/// layer JSON files opened or saved, newest first, kept in the settings between runs. Choosing
/// one asks for it to be opened; the drop-down then shows its caption again.
class RecentLists : public QObject {
  Q_OBJECT

 public:
  static constexpr int kCount = 8;

  /// Makes the drop-down in `group` at `place`; `settings` must outlive it.
  RecentLists(QWidget* group, const QRect& place, SettingsStore& settings);

  /// The files, newest first.
  QStringList Files() const { return files_; }
  /// The file was opened or saved: it goes first (once), the oldest beyond kCount goes.
  void Add(const QString& path);

 signals:
  void Chosen(const QString& path);

 private:
  void Show();

  QComboBox* box_;
  SettingsStore& settings_;
  QStringList files_;
};
