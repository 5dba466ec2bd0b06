// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

/// Asks for the batch window's paths: several photos at once, or one folder. The window passes
/// real dialogs; tests pass a fake that answers.
class BatchPathChooser {
 public:
  virtual ~BatchPathChooser() = default;
  /// The photos chosen; empty when the user cancelled.
  virtual QStringList ChooseFiles(const QString& title, const QString& folder) = 0;
  /// The folder chosen; empty when the user cancelled.
  virtual QString ChooseFolder(const QString& title, const QString& folder) = 0;
};

/// Asks with modal QFileDialogs over `parent`.
class DialogBatchPathChooser : public BatchPathChooser {
 public:
  explicit DialogBatchPathChooser(QWidget* parent) : parent_(parent) {}
  QStringList ChooseFiles(const QString& title, const QString& folder) override;
  QString ChooseFolder(const QString& title, const QString& folder) override;

 private:
  QWidget* parent_;
};
