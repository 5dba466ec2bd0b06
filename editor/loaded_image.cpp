// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/loaded_image.h"

#include <QFileInfo>
#include <utility>

#include "editor/ui_text.h"
#include "engine/image_codec.h"

LoadedImage LoadImageFile(const QString& path) {
  LoadedImage loaded;
  if (path.isEmpty()) {
    loaded.problem = UiText("没有指定图片文件。");
    return loaded;
  }
  loaded.bytes = ReadFileBytes(path);
  if (loaded.bytes.isEmpty()) {
    const QFileInfo info(path);
    if (!info.exists()) {
      loaded.problem = UiText("找不到图片文件：%1").arg(path);
    } else if (info.isDir()) {
      loaded.problem = UiText("这是一个文件夹，不是图片文件：%1").arg(path);
    } else {
      loaded.problem = UiText("图片文件为空或无法读取：%1").arg(path);
    }
    return loaded;
  }
  DecodedImage decoded = DecodeImageBytesWithReason(loaded.bytes);
  loaded.image = std::move(decoded.image);
  switch (decoded.failure) {
    case DecodeFailure::kNone:
      break;
    case DecodeFailure::kTruncated:
      loaded.problem = UiText("图片文件不完整，图像数据在结尾之前中断：%1").arg(path);
      break;
    case DecodeFailure::kTooLarge:
      loaded.problem = UiText("图片过大，无法解码：%1").arg(path);
      break;
    case DecodeFailure::kUnreadable:
    case DecodeFailure::kNotAnImage:
      loaded.problem = UiText("无法解码图片（不是可读取的图片格式，或图片已损坏）：%1").arg(path);
      break;
  }
  return loaded;
}
