#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "exchange/message_sink.h"

/// One message as the user would have seen it.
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

/// A message sink that keeps every message, in order, instead of showing it.
class RecordingMessageSink : public MessageSink {
 public:
  void ShowMessage(const QString& text, const QString& title) override {
    messages_.append({text, title});
  }

  const QVector<RecordedMessage>& Messages() const { return messages_; }

 private:
  QVector<RecordedMessage> messages_;
};
