// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

/// Where the exchange features report to the user: one message with a title, one OK button, no
/// icon. The window shows a message box; tests and the command line record or print.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void ShowMessage(const QString& text, const QString& title) = 0;
  /// Asks a yes/no question; true for yes. A sink that cannot ask answers no.
  virtual bool AskYesNo(const QString& text, const QString& title) {
    ShowMessage(text, title);
    return false;
  }
  /// Asks a question with the given answers; the index of the one chosen. `preset` is the
  /// default answer (and what a sink that cannot ask gives), `escape` the one Escape gives.
  virtual int AskChoice(const QString& text, const QString& title, const QStringList& answers,
                        int preset, int escape) {
    Q_UNUSED(answers);
    Q_UNUSED(escape);
    ShowMessage(text, title);
    return preset;
  }
  /// Asks for a line of text, offering `proposed`; none when the user cancels (and from a sink
  /// that cannot ask).
  virtual std::optional<QString> AskText(const QString& text, const QString& title,
                                         const QString& proposed) {
    Q_UNUSED(proposed);
    ShowMessage(text, title);
    return std::nullopt;
  }
};
