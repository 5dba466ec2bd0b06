#pragma once

#include <QLineEdit>

/// A single-line edit box whose TextChanged runs on typing and on every SetText, also when the
/// written text equals the old one, but not for the initial text given at construction.
class EditBox : public QLineEdit {
  Q_OBJECT

 public:
  EditBox(const QString& initial_text, QWidget* parent);

  /// Writes the text; TextChanged follows in every case.
  void SetText(const QString& text);

 signals:
  void TextChanged(const QString& text);
};
