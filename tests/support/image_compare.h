// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QRect>
#include <QtGlobal>
#include <algorithm>
#include <cmath>

// Comparing images as drawn: every helper compares premultiplied ARGB, so the colour of a fully
// transparent pixel is no difference, and an opaque image compares as its RGB.

inline QImage AsDrawn(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Equal pixel for pixel (and of the same size).
inline bool SamePixels(const QImage& a, const QImage& b) { return AsDrawn(a) == AsDrawn(b); }

// The pixels differ by at most `tolerance` in every channel.
inline bool Near(QRgb a, QRgb b, int tolerance = 8) {
  return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
         qAbs(qBlue(a) - qBlue(b)) <= tolerance && qAbs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// Largest difference of any channel at any pixel; -1 when the sizes differ.
inline int MaxDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  const QImage x = AsDrawn(a);
  const QImage y = AsDrawn(b);
  int worst = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < x.width(); ++col) {
      worst =
          std::max({worst, qAbs(qRed(p[col]) - qRed(q[col])), qAbs(qGreen(p[col]) - qGreen(q[col])),
                    qAbs(qBlue(p[col]) - qBlue(q[col])), qAbs(qAlpha(p[col]) - qAlpha(q[col]))});
    }
  }
  return worst;
}

// The smallest rectangle holding every pixel that differs; empty when none does. Same sizes only.
inline QRect ChangedArea(const QImage& a, const QImage& b) {
  const QImage x = AsDrawn(a);
  const QImage y = AsDrawn(b);
  QRect box;
  for (int row = 0; row < std::min(x.height(), y.height()); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int col = 0; col < std::min(x.width(), y.width()); ++col) {
      if (p[col] != q[col]) box |= QRect(col, row, 1, 1);
    }
  }
  return box;
}

/// The peak signal-to-noise ratio of b against a over the area, in dB, over red, green and blue;
/// 99 where they are equal.
inline double Psnr(const QImage& a, const QImage& b, QRect area) {
  double sum = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
        sum += d * d;
      }
    }
  }
  const double mean = sum / (3.0 * area.width() * area.height());
  return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}
