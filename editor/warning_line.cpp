// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/warning_line.h"

#include "document/cut_marks_note.h"
#include "editor/ui_text.h"

// Keeps two notes, the layer check and the cut marks, which separate calls refresh at different
// times, and joins them into one label text after each change.
WarningLine::WarningLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("预览警告"));
  setStyleSheet(QStringLiteral("color: #b00000;"));
  hide();
}

void WarningLine::PreviewStarted(const PassInput& input) {
  check_ = CheckLayers(input.layers, input.edited ? &*input.edited : nullptr);
  Show();
}

void WarningLine::ShowCutMarks(const PassInput& input, const QVector<CutMark>& cut) {
  CutMarkWords words;
  words.listed = UiText("第 %1 层（%2）");
  words.edited = UiText("正在编辑的%1");
  words.text = UiText("文字“%1”");
  words.picture = UiText("图片 %1");
  words.off = UiText("%1 落在图片之外");
  words.cut = UiText("%1 被图片边缘切去一半以上");
  words.separator = UiText("；");
  cut_ = CutMarksNote(input.layers, cut, input.edited ? &*input.edited : nullptr, words);
  Show();
}

void WarningLine::ForgetCutMarks() {
  cut_.clear();
  Show();
}

void WarningLine::Show() {
  // With one note empty the join leaves a stray space at an end; trimming drops it, and turns two
  // empty notes into an empty text, which hides the label.
  const QString text = QStringList{check_.Line(), cut_}.join(QLatin1Char(' ')).trimmed();
  setText(text);
  setVisible(!text.isEmpty());
}
