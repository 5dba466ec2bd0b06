// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QRect>
#include <functional>

#include "image_compare.h"

// Small images made in the tests, and pixel checks over them.

inline QImage SolidImage(int width, int height, QColor colour,
                         QImage::Format format = QImage::Format_ARGB32) {
  QImage image(width, height, format);
  image.fill(colour);
  return image;
}

// A picture that no coder can squeeze much: every pixel its own colour.
inline QImage NoisyImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  quint32 state = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      image.setPixel(x, y, 0xFF000000u | (state >> 8));
    }
  }
  return image;
}

inline QByteArray Encode(const QImage& image, const char* format = "png", int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  writer.write(image);
  return bytes;
}

// Writes the bytes to a new file; the path, or empty text when it cannot be written.
inline QString WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

inline bool IsPng(const QByteArray& bytes) {
  return bytes.startsWith(QByteArray::fromHex("89504e470d0a1a0a"));
}

inline bool IsReddish(QRgb pixel) {
  return qAlpha(pixel) > 128 && qRed(pixel) > 160 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// Pixels are compared as straight (non-premultiplied) ARGB.
inline QRgb PixelAt(const QImage& image, int x, int y) {
  return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

inline int CountPixels(const QImage& image, const QRect& region,
                       const std::function<bool(QRgb)>& matches) {
  const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  const QRect area = region.intersected(straight.rect());
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (matches(straight.pixel(x, y))) ++count;
    }
  }
  return count;
}

// The smallest rectangle holding every matching pixel; empty when none matches.
inline QRect BoundingBox(const QImage& image, const std::function<bool(QRgb)>& matches) {
  const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  QRect box;
  for (int y = 0; y < straight.height(); ++y) {
    for (int x = 0; x < straight.width(); ++x) {
      if (matches(straight.pixel(x, y))) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}
