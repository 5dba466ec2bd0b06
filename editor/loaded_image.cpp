// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/loaded_image.h"

#include <cerrno>
#include <utility>

#include "editor/ui_text.h"
#include "engine/image_codec.h"

// Reads a file, then decodes it, returning early with a message for the user at the first step
// that fails. Read failures are tested from the most specific to the general.
LoadedImage LoadImageFile(const QString& path) {
  LoadedImage loaded;
  if (path.isEmpty()) {
    loaded.problem = UiText("没有指定图片文件。");
    return loaded;
  }
  Result<QByteArray> read = ReadFileWithReason(path);
  if (!read && read.Why().kind == FailureKind::kNoSuchFile) {
    loaded.problem = UiText("找不到图片文件：%1").arg(path);
    return loaded;
  }
  // Must precede the general test below, which a folder's failed read would also match.
  if (!read && read.Why().error_number == EISDIR) {
    loaded.problem = UiText("这是一个文件夹，不是图片文件：%1").arg(path);
    return loaded;
  }
  // A zero-byte file can be read without error, so emptiness is tested apart from failure.
  if (!read || read->isEmpty()) {
    loaded.problem = UiText("图片文件为空或无法读取：%1").arg(path);
    return loaded;
  }
  // Stored before decoding, so the bytes stay available when the image turns out null.
  loaded.bytes = std::move(*read);
  Result<QImage> decoded = DecodeImageBytesWithReason(loaded.bytes);
  if (decoded) {
    loaded.image = std::move(*decoded);
    return loaded;
  }
  switch (decoded.Why().kind) {
    case FailureKind::kTruncated:
      loaded.problem = UiText("图片文件不完整，图像数据在结尾之前中断：%1").arg(path);
      break;
    case FailureKind::kTooLarge:
      loaded.problem = UiText("图片过大，无法解码：%1").arg(path);
      break;
    default:
      loaded.problem = UiText("无法解码图片（不是可读取的图片格式，或图片已损坏）：%1").arg(path);
      break;
  }
  return loaded;
}
