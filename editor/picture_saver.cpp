// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/picture_saver.h"

#include <QFileInfo>

#include "engine/atomic_file.h"
#include "engine/image_encoder.h"
#include "engine/image_metadata.h"
#include "engine/jpeg_coding.h"

namespace {

constexpr int kJpegQuality = 95;

EncodeOptions OptionsFor(const QString& path, const QString& metadata_source) {
  EncodeOptions options;
  if (!FormatOfSuffix(QFileInfo(path).suffix(), &options.format)) {
    options.format = ImageFormat::kPng;
  }
  options.quality = kJpegQuality;
  // A JPEG keeps the main image's chroma subsampling; any other main image every pixel's colour.
  const std::optional<JpegCoding> coding =
      metadata_source.isEmpty() ? std::nullopt : ReadJpegCoding(metadata_source);
  options.subsampling = coding ? coding->subsampling : ChromaSubsampling::k444;
  if (!metadata_source.isEmpty()) options.metadata = ReadImageMetadata(metadata_source);
  return options;
}

}  // namespace

QString SavePicture(const QImage& picture, const QString& path, const QString& metadata_source) {
  if (picture.isNull()) return QStringLiteral("没有可保存的图片。");
  const EncodedImage encoded = EncodeImage(picture, OptionsFor(path, metadata_source));
  if (encoded.bytes.isEmpty()) {
    return QStringLiteral("无法保存图片 %1：%2").arg(path, encoded.error);
  }
  QString error;
  if (WriteFileAtomically(path, encoded.bytes, CommitMode::kReplace, &error) !=
      WriteResult::kWritten) {
    return QStringLiteral("无法写入文件 %1：%2").arg(path, error);
  }
  return {};
}
