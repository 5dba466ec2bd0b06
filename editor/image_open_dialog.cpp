// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/image_open_dialog.h"

#include "exchange/file_chooser.h"

QString ImageOpenDialog::Open() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::kOpen;
  request.title = QStringLiteral("选择一个图片文件");
  request.filter = kPictureFilter;
  if (const std::optional<QString> chosen = chooser_.ChooseFile(request)) {
    last_confirmed_ = *chosen;
  }
  return last_confirmed_;
}
