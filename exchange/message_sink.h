#pragma once

#include <QString>

/// Where the exchange features report to the user: one message with a title, one OK button, no
/// icon. The window shows a message box; tests and the command line record or print.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const QString& text, const QString& title) = 0;
};
