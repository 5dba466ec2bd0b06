// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

#include "exchange/message_sink.h"

/// One message or question as the user would have seen it.
struct RecordedMessage {
  QString text;
  QString title;
  friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

/// For test failure output.
inline char* toString(const QVector<RecordedMessage>& messages) {
  QStringList lines;
  for (const RecordedMessage& m : messages) lines.append(m.text + QStringLiteral(" / ") + m.title);
  return qstrdup(lines.join(u'\n').toUtf8().constData());
}

/// Keeps every message and question, in order, instead of showing it; `on_message` (optional)
/// runs while a message is shown; questions are answered `answer`.
class RecordingMessageSink : public MessageSink {
 public:
  void ShowMessage(const QString& text, const QString& title) override {
    messages.append({text, title});
    if (on_message) on_message();
  }
  bool AskYesNo(const QString& text, const QString& title) override {
    questions.append({text, title});
    return answer;
  }

  int AskChoice(const QString& text, const QString& title, const QStringList& answers, int preset,
                int /*escape*/) override {
    questions.append({text, title});
    choice_answers.append(answers);
    return choice.value_or(preset);
  }

  std::optional<QString> AskText(const QString& text, const QString& title,
                                 const QString& /*proposed*/) override {
    questions.append({text, title});
    return text_answer;
  }

  const QVector<RecordedMessage>& Messages() const { return messages; }

  QVector<RecordedMessage> messages;
  QVector<RecordedMessage> questions;
  std::function<void()> on_message;
  bool answer = false;
  std::optional<int> choice;            ///< the answer to choice questions; none: their default
  QVector<QStringList> choice_answers;  ///< the answers each choice question offered
  std::optional<QString> text_answer;   ///< the answer to text questions; none: cancelled
};
