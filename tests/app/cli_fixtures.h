// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <algorithm>

#include "app/command_line.h"
#include "image_compare.h"

// Running commands in the test process, and the files they work on.

struct CommandRun {
  int status = -1;
  QString out;
  QString err;
};

// Runs "imarok ARGUMENTS..." with its output and messages caught.
inline CommandRun Run(const QStringList& arguments, bool terminal = false) {
  CommandRun run;
  QTextStream out(&run.out);
  QTextStream err(&run.err);
  CommandStreams streams{out, err, terminal};
  run.status = RunCommand(QStringList{QStringLiteral("imarok")} + arguments, streams);
  out.flush();
  err.flush();
  return run;
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A photo-like opaque image: gradients and a pattern.
inline QImage Photo(int width, int height, int seed) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, qRgb((x * 3 + seed * 40) % 256, (y * 4 + x) % 256, (x * y / 9) % 256));
    }
  }
  return image;
}

// One text layer of a layer JSON text.
inline QString TextLayerJson(int number, const QString& text, int x, int y) {
  return QStringLiteral(
             "\"Layer%1\":{\"PicType\":\"Txt\",\"PicX\":\"%2\",\"PicY\":\"%3\",\"PicSize\":\"22\","
             "\"PicColor\":\"16711935\",\"PicT_Type\":\"1\",\"PicT_Mode\":\"2\","
             "\"PicT_TF\":\"WenQuanYi Micro Hei\",\"PicT_Text\":\"%4\",\"PicT_Tp\":\"180\","
             "\"PicP_Zoom\":\"Null\",\"PicP_Rotate\":\"Null\"}")
      .arg(number)
      .arg(x)
      .arg(y)
      .arg(text);
}

// One picture layer; `path` is written as a JSON string body (backslashes already doubled).
inline QString PictureLayerJson(int number, const QString& path, int x, int y, int zoom) {
  return QStringLiteral(
             "\"Layer%1\":{\"PicType\":\"Pic\",\"PicX\":\"%2\",\"PicY\":\"%3\",\"PicSize\":"
             "\"Null\","
             "\"PicColor\":\"Null\",\"PicT_Type\":\"Null\",\"PicT_Mode\":\"Null\","
             "\"PicT_TF\":\"logo.png\",\"PicT_Text\":\"%4\",\"PicT_Tp\":\"Null\","
             "\"PicP_Zoom\":\"%5\",\"PicP_Rotate\":\"0\"}")
      .arg(number)
      .arg(x)
      .arg(y)
      .arg(path)
      .arg(zoom);
}

inline QString LayerListJson(const QStringList& layers) {
  QString members = QStringLiteral("\"TotalLayer\":\"%1\"").arg(layers.size());
  for (const QString& layer : layers) members += QLatin1Char(',') + layer;
  return QStringLiteral("{\"PicCfg\":{%1}}").arg(members);
}
