// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/picture_save_flow.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QWidget>

#include "editor/background_saver.h"
#include "editor/image_open_dialog.h"
#include "editor/save_proposal.h"
#include "editor/ui_text.h"
#include "engine/output_format.h"
#include "exchange/file_chooser.h"
#include "exchange/message_sink.h"

namespace {

// Takes one picture save from the button press to the closing message. Save() goes through its
// checks and questions in turn, returning at the first refusal or cancel, and only then hands the
// job to the BackgroundSaver, whose Finished signal leads to Finish(). Save() sets the progress
// bar and cursor busy and Finish() resets them, so the two must stay paired. The enum values are
// positions in the answer list passed to AskChoice, and both must keep the same order.
enum EditedAnswer { kWithEdited = 0, kWithoutEdited = 1, kCancel = 2 };

}  // namespace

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

void PictureSaveFlow::Save(const PictureSaveRequest& request) {
  if (saver_->Busy()) {
    messages_.ShowMessage(UiText("上一张图片还在保存中，请等它保存完再另存。"), UiText("请稍候"));
    return;
  }
  if (!request.main_shown) {
    messages_.ShowMessage(UiText("没有可保存的图片：请先导入主图片或预览。"), UiText("出错了"));
    return;
  }
  // A copy, so the edited layer can be added at the end for this save without touching the
  // caller's request.
  QVector<PassLayer> layers = request.layers;
  if (request.shown_edited) {
    const int answer = messages_.AskChoice(
        UiText("预览中正在编辑的图层还没有添加到输出列表。\n保存时要把它一起画上吗？"),
        UiText("正在编辑的图层"),
        {UiText("连同正在编辑的图层保存"), UiText("只保存列表中的图层"), UiText("取消")},
        kWithoutEdited, kCancel);
    if (answer == kCancel) return;
    if (answer == kWithEdited) layers.append(*request.shown_edited);
  }
  if (!request.layer_warning.isEmpty() &&
      !messages_.AskYesNo(request.layer_warning + UiText("\n仍要保存吗？"), UiText("图层有问题"))) {
    return;
  }
  FileDialogRequest dialog;
  dialog.kind = FileDialogRequest::Kind::kSave;
  dialog.filter = SavePictureFilter();
  dialog.file_name = ProposedSavePath(request.main_path);
  // Only the directory is replaced: with folder_ "/out", a proposal "/in/a_stamped.png" becomes
  // "/out/a_stamped.png". If the remembered folder no longer exists, the proposal stays as it was.
  if (!folder_.isEmpty() && QFileInfo(folder_).isDir()) {
    dialog.file_name = QDir(folder_).filePath(QFileInfo(dialog.file_name).fileName());
  }
  const std::optional<QString> path = chooser_.ChooseFile(dialog);
  if (!path) return;
  // Remembered and announced before the format and replacement checks, so a name refused below
  // still moves the next dialog to this folder.
  folder_ = QFileInfo(*path).absolutePath();
  emit FolderChosen(folder_);
  const QString suffix = QFileInfo(*path).suffix();
  // A name without a suffix is saved as PNG; an unknown suffix gives no format and is refused
  // below.
  const std::optional<ImageFormat> format =
      suffix.isEmpty() ? ImageFormat::kPng : WrittenFormatOfSuffix(suffix, true);
  if (!format) {
    messages_.ShowMessage(UiText("无法保存为“.%1”格式：请选择以 .png、.jpg、.webp、.tif 或 .bmp "
                                 "结尾的文件名。")
                              .arg(suffix),
                          UiText("出错了"));
    return;
  }
  if (SameExistingFile(*path, request.main_path) &&
      !messages_.AskYesNo(
          UiText("这是主图片本身。保存会用加了文字和图片的结果替换原图，原图将无法找回。\n"
                 "确定要替换主图片吗？"),
          UiText("替换主图片？"))) {
    return;
  }
  saver_->Start({request.main_path, layers, *path, *format, request.stamp});
  progress_->setRange(0, 0);  // busy: encoding reports no steps
  window_->setCursor(Qt::BusyCursor);
}

void PictureSaveFlow::WaitForIdle() { saver_->WaitForIdle(); }

void PictureSaveFlow::Finish(const QString& path, const Result<void>& result) {
  // Leaves the busy state of range 0 to 0. The bar and cursor are reset before the message because
  // a modal box would otherwise keep them looking busy until it is closed.
  progress_->setRange(0, 100);
  progress_->setValue(result ? 100 : 0);
  window_->unsetCursor();
  if (result) {
    messages_.ShowMessage(UiText("图片已保存：%1").arg(path), UiText("成功"));
  } else {
    messages_.ShowMessage(UiText("无法保存图片 %1：%2").arg(path, result.Why().detail),
                          UiText("出错了"));
  }
}
