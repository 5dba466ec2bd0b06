// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/image_open_dialog.h"

#include <QStringList>

#include "editor/ui_text.h"
#include "exchange/file_chooser.h"

namespace {

// The patterns of the suffixes, in lower and upper case: the dialog matches letters as written.
QString Patterns(const QStringList& suffixes) {
  // All lower-case patterns come first, then the upper-case ones: jpg and jpeg give "*.jpg *.jpeg
  // *.JPG *.JPEG".
  QStringList patterns;
  for (const QString& suffix : suffixes) patterns << QStringLiteral("*.") + suffix;
  for (const QString& suffix : suffixes) patterns << QStringLiteral("*.") + suffix.toUpper();
  return patterns.join(QLatin1Char(' '));
}

// Builds one filter line in the form Qt parses, the patterns in brackets after the name, as in
// "PNG图片 (*.png *.PNG)".
QString Entry(const QString& name, const QStringList& suffixes) {
  return name + QStringLiteral(" (") + Patterns(suffixes) + QLatin1Char(')');
}

}  // namespace

// A format added to the list of all suffixes needs its own entry below as well; nothing ties the
// two together.
QString PictureFilter() {
  const QStringList all = {QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                           QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"),
                           QStringLiteral("webp"), QStringLiteral("tif"),  QStringLiteral("tiff"),
                           QStringLiteral("gif"),  QStringLiteral("bmp")};
  // Qt takes ";;" as the border between entries and offers the first one at the start.
  return QStringList{
      Entry(UiText("所有图片"), all),
      Entry(UiText("PNG图片"), {QStringLiteral("png")}),
      Entry(UiText("JPG图片"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}),
      Entry(UiText("HEIC/HEIF图片"), {QStringLiteral("heic"), QStringLiteral("heif")}),
      Entry(UiText("AVIF图片"), {QStringLiteral("avif")}),
      Entry(UiText("WebP图片"), {QStringLiteral("webp")}),
      Entry(UiText("TIFF图片"), {QStringLiteral("tif"), QStringLiteral("tiff")}),
      Entry(UiText("GIF图片"), {QStringLiteral("gif")}),
      Entry(UiText("BMP图片"), {QStringLiteral("bmp")})}
      .join(QStringLiteral(";;"));
}

// Shorter than PictureFilter(): HEIC/HEIF, AVIF and GIF can be opened but are not offered for
// saving.
QString SavePictureFilter() {
  return QStringList{Entry(UiText("PNG图片"), {QStringLiteral("png")}),
                     Entry(UiText("JPG图片"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}),
                     Entry(UiText("WebP图片"), {QStringLiteral("webp")}),
                     Entry(UiText("TIFF图片"), {QStringLiteral("tif"), QStringLiteral("tiff")}),
                     Entry(UiText("BMP图片"), {QStringLiteral("bmp")})}
      .join(QStringLiteral(";;"));
}

QString ImageOpenDialog::Open() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::kOpen;
  request.title = UiText("选择一个图片文件");
  request.filter = PictureFilter();
  // Once a file has been confirmed the directory is left unset, so a later SetFolder() no longer
  // has any effect.
  if (last_confirmed_.isEmpty()) request.directory = folder_;
  // A cancel gives no value and skips the assignment, so the return below repeats the earlier
  // path.
  if (const std::optional<QString> chosen = chooser_.ChooseFile(request)) {
    last_confirmed_ = *chosen;
  }
  return last_confirmed_;
}
