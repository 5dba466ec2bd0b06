#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "exchange/clipboard.h"
#include "exchange/file_chooser.h"
#include "exchange/message_sink.h"

/// Answers file dialogs from a queue (cancel when empty) and records what was asked.
class FakeFileChooser : public FileChooser {
 public:
  std::optional<QString> ChooseFile(const FileDialogRequest& request) override {
    requests.append(request);
    if (answers.isEmpty()) return std::nullopt;
    return answers.takeFirst();
  }

  QList<std::optional<QString>> answers;
  QVector<FileDialogRequest> requests;
};

/// Records every message and question as (text, title); `on_message` (optional) runs while it
/// is shown; questions are answered `answer`.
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

  QList<QPair<QString, QString>> messages;
  QList<QPair<QString, QString>> questions;
  std::function<void()> on_message;
  bool answer = false;
};

/// A clipboard in memory.
class MemoryClipboard : public Clipboard {
 public:
  void PutClipboardText(const QString& text) override { text_ = text; }
  QString GetClipboardText() const override { return text_; }

 private:
  QString text_;
};
