// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

#include "exchange/file_chooser.h"

/// Answers file dialogs from the queue `answers`, then with `answer` (cancel unless set), and
/// records what was asked.
class FakeFileChooser : public FileChooser {
 public:
  std::optional<QString> ChooseFile(const FileDialogRequest& request) override {
    requests.append(request);
    if (answers.isEmpty()) return answer;
    return answers.takeFirst();
  }

  QList<std::optional<QString>> answers;
  std::optional<QString> answer;
  QVector<FileDialogRequest> requests;
};
