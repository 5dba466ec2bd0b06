// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/picture_save_flow.h"

#include <QProgressBar>
#include <QWidget>

#include "editor/background_saver.h"
#include "editor/image_open_dialog.h"
#include "editor/save_proposal.h"
#include "editor/ui_text.h"
#include "exchange/file_chooser.h"
#include "exchange/message_sink.h"

PictureSaveFlow::PictureSaveFlow(FileChooser& chooser, MessageSink& messages, QWidget* window,
                                 QProgressBar* progress)
    : QObject(window),
      chooser_(chooser),
      messages_(messages),
      window_(window),
      progress_(progress),
      saver_(new BackgroundSaver(this)) {
  connect(saver_, &BackgroundSaver::Finished, this, &PictureSaveFlow::Finish);
}

PictureSaveFlow::~PictureSaveFlow() = default;

void PictureSaveFlow::Save(const QImage& picture, const QString& main_path) {
  if (saver_->Busy()) {
    messages_.ShowMessage(UiText("上一张图片还在保存中，请等它保存完再另存。"), UiText("请稍候"));
    return;
  }
  if (picture.isNull()) {
    messages_.ShowMessage(UiText("没有可保存的图片：请先导入主图片或预览。"), UiText("出错了"));
    return;
  }
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::kSave;
  request.filter = kSavePictureFilter;
  request.file_name = ProposedSavePath(main_path);
  const std::optional<QString> path = chooser_.ChooseFile(request);
  if (!path) return;
  if (SameExistingFile(*path, main_path) &&
      !messages_.AskYesNo(
          UiText("这是主图片本身。保存会用加了文字和图片的结果替换原图，原图将无法找回。\n"
                 "确定要替换主图片吗？"),
          UiText("替换主图片？"))) {
    return;
  }
  saver_->Start(picture, *path, main_path);
  progress_->setRange(0, 0);  // busy: encoding reports no steps
  window_->setCursor(Qt::BusyCursor);
}

void PictureSaveFlow::WaitForIdle() { saver_->WaitForIdle(); }

void PictureSaveFlow::Finish(const QString& path, const QString& problem) {
  progress_->setRange(0, 100);
  progress_->setValue(problem.isEmpty() ? 100 : 0);
  window_->unsetCursor();
  if (problem.isEmpty()) {
    messages_.ShowMessage(UiText("图片已保存：%1").arg(path), UiText("成功"));
  } else {
    messages_.ShowMessage(problem, UiText("出错了"));
  }
}
