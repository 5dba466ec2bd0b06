// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/layer_check.h"

#include <QFileInfo>
#include <QImageReader>

#include "document/file_name_of_path.h"
#include "editor/ui_text.h"
#include "engine/font_lookup.h"
#include "engine/image_codec.h"

// Finds layers that cannot be drawn as asked. CheckLayers visits the listed layers in order and
// then the edited one, sends pictures through PictureFileProblem and compares a text's family with
// the one ResolveFontFamily returns. What it finds goes into losses or stand_ins, which Line joins
// into one text.
QString PictureFileProblem(const QString& path) {
  const QFileInfo info(path);
  if (path.trimmed().isEmpty()) return UiText("没有选择图片文件");
  if (!info.exists()) return UiText("找不到图片文件 %1").arg(path);
  if (!info.isFile()) return UiText("“%1”不是图片文件").arg(FileNameOfPath(path));
  // Every preview checks: the header is enough for most; a format whose header Qt cannot read
  // (HEIC), or a damaged file, is decoded.
  if (!QImageReader(path).size().isValid() && DecodeImageFile(path).isNull()) {
    return UiText("图片 %1 无法读取或解码").arg(FileNameOfPath(path));
  }
  return {};
}

QString FontFamilyNote(const QString& requested, bool named) {
  const QString drawn = ResolveFontFamily(requested);
  if (drawn == requested) return {};
  if (!named) {
    return drawn.isEmpty() ? UiText("此字体未安装，也没有可代替的字体，文字不会画出")
                           : UiText("此字体未安装，以“%1”代替").arg(drawn);
  }
  if (drawn.isEmpty())
    return UiText("字体“%1”未安装，也没有可代替的字体，文字不会画出").arg(requested);
  // Both names go in by one arg call: with chained calls, a "%1" inside the requested name would
  // be replaced by the second value.
  return UiText("字体“%1”未安装，以“%2”代替").arg(requested, drawn);
}

QString LayerCheck::Line() const { return (losses + stand_ins).join(UiText("；")); }

LayerCheck CheckLayers(const QVector<PassLayer>& layers, const PassLayer* edited) {
  LayerCheck check;
  const auto visit = [&check](const PassLayer& layer, const QString& name) {
    if (layer.kind == PassLayer::Kind::kPicture) {
      const QString problem = PictureFileProblem(layer.picture_path);
      if (!problem.isEmpty()) check.losses << name + UiText("：") + problem;
      return;
    }
    const QString drawn = ResolveFontFamily(layer.text.family);
    if (drawn == layer.text.family) return;
    (drawn.isEmpty() ? check.losses : check.stand_ins)
        << name + UiText("：") + FontFamilyNote(layer.text.family);
  };
  // Names count from 1, so index 0 is reported as layer 1.
  for (int i = 0; i < layers.size(); ++i) visit(layers[i], UiText("第 %1 层").arg(i + 1));
  if (edited) visit(*edited, UiText("正在编辑的图层"));
  return check;
}
