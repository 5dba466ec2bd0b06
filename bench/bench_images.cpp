// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "bench/bench_images.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QTextStream>
#include <algorithm>

namespace {

// Draws synthetic test pictures and writes them as files or encodes them in memory. The random
// numbers of a photo come from one generator started from the seed, so adding, removing or
// reordering a draw changes everything drawn after it. The noise runs last, straight on the
// finished pixels, from a separate state. WriteBenchImages paints and saves the pictures one after
// another, and WriteBenchImagesOrSay wraps it with a folder check and a message.
QColor RandomColour(QRandomGenerator& random, int alpha = 255) {
  return QColor(random.bounded(256), random.bounded(256), random.bounded(256), alpha);
}

// Adds independent noise of up to ±amplitude to every channel, as a camera sensor does.
void AddNoise(QImage& image, int amplitude, quint32 seed) {
  // A xorshift state of zero would stay zero and give constant noise, so the lowest bit is forced
  // on.
  quint32 state = seed | 1;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      const auto channel = [&](int value, int shift) {
        // With amplitude 10 the byte is reduced modulo 21 to 0..20, and subtracting 10 gives
        // -10..10. The shifts 0, 8 and 16 take separate bytes of one state, so a single step
        // serves three channels.
        const int noise = static_cast<int>((state >> shift) & 0xFF) % (2 * amplitude + 1);
        return std::clamp(value + noise - amplitude, 0, 255);
      };
      const QRgb p = line[x];
      line[x] = qRgb(channel(qRed(p), 0), channel(qGreen(p), 8), channel(qBlue(p), 16));
    }
  }
}

bool WriteImage(const QImage& image, const QString& path, const QByteArray& format, int quality) {
  QImageWriter writer(path, format);
  if (quality >= 0) writer.setQuality(quality);
  return writer.write(image);
}

}  // namespace

QImage MakePhotoLikeImage(const QSize& size, quint32 seed) {
  QRandomGenerator random(seed);
  // Soft colour fields: a coarse grid of colours enlarged smoothly.
  QImage coarse(16, 9, QImage::Format_RGB32);
  for (int y = 0; y < coarse.height(); ++y) {
    for (int x = 0; x < coarse.width(); ++x) coarse.setPixel(x, y, RandomColour(random).rgb());
  }
  // AddNoise reads the scan lines as QRgb, so the result must be in a 32-bit format.
  QImage image = coarse.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);

  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  const int shortest = std::min(size.width(), size.height());
  for (int i = 0; i < 1200; ++i) {
    // Many small shapes and a few large ones, as detail and objects in a scene.
    const double scale = random.bounded(1.0);
    // Cubing the scale favours small shapes. With a shorter side of 1080, scale 0 gives radius 4,
    // 0.5 gives 24, and values near 1 give about 166. The floor of 3 takes effect on images under
    // about 750 pixels.
    const int radius =
        std::max(3, static_cast<int>(shortest * (0.004 + 0.15 * scale * scale * scale)));
    const QPointF centre(random.bounded(size.width()), random.bounded(size.height()));
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, RandomColour(random, 220));
    gradient.setColorAt(1, RandomColour(random, 60));
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius * (0.5 + random.bounded(1.0)), radius);
  }
  // Painting must be finished before AddNoise writes to the pixels directly.
  painter.end();

  AddNoise(image, 10, seed * 2654435761u);
  return image;
}

QImage MakeLogoImage() {
  QImage logo(256, 256, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the background must be cleared before drawing.
  logo.fill(Qt::transparent);
  QPainter painter(&logo);
  painter.setRenderHint(QPainter::Antialiasing);
  QRadialGradient gradient(QPointF(110, 100), 120);
  gradient.setColorAt(0, QColor(255, 200, 80));
  gradient.setColorAt(1, QColor(200, 60, 20));
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawEllipse(QPointF(128, 128), 90, 90);
  painter.setBrush(Qt::NoBrush);
  // The 18-pixel pen is centred on radius 112, so the ring covers radii 103 to 121: clear of the
  // disc's 90 and inside the 128 to the edge.
  painter.setPen(QPen(QColor(40, 90, 220, 128), 18));
  painter.drawEllipse(QPointF(128, 128), 112, 112);
  QFont font;
  font.setPixelSize(72);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 256, 256), Qt::AlignCenter, QStringLiteral("IM"));
  return logo;
}

std::optional<BenchImages> WriteBenchImages(const QString& dir) {
  const QDir folder(dir);
  BenchImages images{folder.filePath(QStringLiteral("small.jpg")),
                     folder.filePath(QStringLiteral("large.jpg")),
                     folder.filePath(QStringLiteral("logo.png"))};
  // The first failure skips the remaining pictures; files already written stay in the folder.
  if (!WriteImage(MakePhotoLikeImage(kSmallSize, 1), images.small_jpeg, "jpeg", 90) ||
      !WriteImage(MakePhotoLikeImage(kLargeSize, 2), images.large_jpeg, "jpeg", 90) ||
      !WriteImage(MakeLogoImage(), images.logo_png, "png", -1)) {
    return std::nullopt;
  }
  return images;
}

std::optional<BenchImages> WriteBenchImagesOrSay(const QTemporaryDir& dir, const char* bench) {
  std::optional<BenchImages> images;
  if (dir.isValid()) images = WriteBenchImages(dir.path());
  if (!images) QTextStream(stderr) << bench << ": cannot write the test images\n";
  return images;
}

QByteArray EncodeJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  // The buffer writes through this pointer, so bytes must outlive it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.write(image);
  return bytes;
}
