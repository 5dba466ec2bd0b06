// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QFont>
#include <QLineEdit>

/// A single-line edit box whose TextChanged runs on typing and on every SetText, also when the
/// written text equals the old one, but not for the initial text given at construction.
class EditBox : public QLineEdit {
  Q_OBJECT

 public:
  EditBox(const QString& initial_text, QWidget* parent);

  /// Writes the text; TextChanged follows in every case.
  void SetText(const QString& text);
  /// From now on the box narrows its font so that its whole text shows, and holds the text as
  /// its tooltip (for values such as 16777215 in a narrow box).
  void ShowWholeText();

 signals:
  void TextChanged(const QString& text);

 private:
  void FitText();

  bool fits_text_ = false;
  QFont normal_font_;
};
