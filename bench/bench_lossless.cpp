// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Stamping a JPEG in its own coding, one thread, on a 1920 × 1080 and a 6000 × 4000 photo,
// baseline and progressive: the full way (decode, draw, encode whole at quality 90), the
// transcode floor (coefficients read and written with the segments, nothing drawn) and the
// coefficient way with a typical two-mark set (a logo 8 % of the shorter side at the bottom
// right, a caption at the bottom left). Last, the coefficient way against the full way as the
// marks cover more of a 1920 × 1080 photo: where it stops paying (kLosslessShareLimit).
#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include "bench/bench_images.h"
#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "engine/image_codec.h"
#include "engine/image_encoder.h"
#include "engine/jpeg_coefficients.h"
#include "engine/lossless_way.h"
#include "engine/mcu_redraw.h"
#include "engine/process_setup.h"
#include "engine/stamping.h"

namespace {

QByteArray ProgressiveJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  writer.setProgressiveScanWrite(true);
  writer.write(image);
  return bytes;
}

// The logo at the bottom right, the caption at the bottom left.
QVector<QRect> TwoMarks(const QSize& size) {
  const int shorter = std::min(size.width(), size.height());
  const int margin = shorter / 50;
  const int logo = shorter * 8 / 100;
  const int caption_height = shorter * 5 / 100;
  return {QRect(size.width() - margin - logo, size.height() - margin - logo, logo, logo),
          QRect(margin, size.height() - margin - caption_height, size.width() * 35 / 100,
                caption_height)};
}

void DrawMarks(QImage& pixels, QPoint offset, const QVector<QRect>& marks) {
  QPainter painter(&pixels);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(-offset);
  for (const QRect& mark : marks) {
    painter.fillRect(mark, QColor(255, 255, 255, 150));
    painter.setPen(QPen(QColor(40, 40, 48), 3));
    painter.drawEllipse(mark.adjusted(3, 3, -3, -3));
  }
}

// The full way: the whole photo decoded, the two marks drawn, the whole photo encoded again.
bool FullWay(const QByteArray& jpeg) {
  QImage canvas = MakeCanvas(DecodeImageBytes(jpeg));
  DrawMarks(canvas, QPoint(), TwoMarks(canvas.size()));
  EncodeOptions options;
  options.format = ImageFormat::kJpeg;
  options.quality = 90;
  options.may_be_transparent = false;
  return EncodeImage(canvas, options).Ok();
}

void BenchPhoto(const QString& label, const QByteArray& jpeg, int runs) {
  BenchTable table(label);
  bool ok = true;
  const BenchTiming full = Measure(runs, [&] { ok = FullWay(jpeg) && ok; });
  const BenchTiming transcode = Measure(runs, [&] {
    const JpegCoefficientsRead read = JpegCoefficients::Read(jpeg);
    ok = read.coefficients && read.coefficients->Write(read.coefficients->Segments()) && ok;
  });
  double share = 0;
  const BenchTiming lossless = Measure(runs, [&] {
    const JpegCoefficientsRead read = JpegCoefficients::Read(jpeg);
    if (!read.coefficients) {
      ok = false;
      return;
    }
    JpegCoefficients& coefficients = *read.coefficients;
    const QVector<QRect> marks = TwoMarks(coefficients.Size());
    const QVector<QRect> regions = McuRegions(coefficients, marks);
    share = McuShare(coefficients, regions);
    RedrawMcuRegions(coefficients, regions,
                     [&](QImage& pixels, QPoint offset) { DrawMarks(pixels, offset, marks); });
    ok = coefficients.Write(coefficients.Segments()) && ok;
  });
  // The redraw alone, over coefficients read once (each run redraws the previous run's output).
  JpegCoefficientsRead kept = JpegCoefficients::Read(jpeg);
  BenchTiming redraw;
  if (kept.coefficients) {
    const QVector<QRect> marks = TwoMarks(kept.coefficients->Size());
    const QVector<QRect> regions = McuRegions(*kept.coefficients, marks);
    redraw = Measure(runs, [&] {
      RedrawMcuRegions(*kept.coefficients, regions,
                       [&](QImage& pixels, QPoint offset) { DrawMarks(pixels, offset, marks); });
    });
  }
  table.AddTime("full: decode, draw, encode at 90", full);
  table.AddTime("transcode floor: coefficients read + written", transcode);
  table.AddTime("coefficient way, two marks", lossless);
  table.AddTime("  of which the redraw of the marked MCUs", redraw);
  table.AddNote("share of MCUs redrawn", QString::number(share * 100, 'f', 2) + " %");
  // On processor time: the machine's other work moves the wall times more than these steps do.
  table.AddRatio("coefficient way / transcode floor (speed, processor time)",
                 lossless.cpu_ms > 0 ? transcode.cpu_ms / lossless.cpu_ms : 0);
  table.AddRatio("full / coefficient way (speed, processor time)",
                 lossless.cpu_ms > 0 ? full.cpu_ms / lossless.cpu_ms : 0);
  table.AddNote("every step succeeded", ok ? "yes" : "NO");
  table.Print();
}

// Marks over a growing share of the photo (bands of the full width, spread over its height):
// processor time of the coefficient way against the full way's.
void BenchShareSweep(const QByteArray& jpeg, int runs) {
  BenchTable table(QStringLiteral("Where the coefficient way stops paying, 1920×1080 baseline "
                                  "(limit now %1 %)")
                       .arg(kLosslessShareLimit * 100));
  const BenchTiming full = Measure(runs, [&] { (void)FullWay(jpeg); });
  table.AddTime("full way", full);
  for (const int percent : {5, 10, 20, 30, 40, 50, 70}) {
    double share = 0;
    const BenchTiming lossless = Measure(runs, [&] {
      const JpegCoefficientsRead read = JpegCoefficients::Read(jpeg);
      if (!read.coefficients) return;
      JpegCoefficients& coefficients = *read.coefficients;
      const QSize size = coefficients.Size();
      QVector<QRect> marks;
      const int bands = 5;
      const int band = size.height() * percent / 100 / bands;
      for (int i = 0; i < bands; ++i) {
        marks.append(QRect(0, i * size.height() / bands, size.width(), band));
      }
      const QVector<QRect> regions = McuRegions(coefficients, marks);
      share = McuShare(coefficients, regions);
      RedrawMcuRegions(coefficients, regions,
                       [&](QImage& pixels, QPoint offset) { DrawMarks(pixels, offset, marks); });
      (void)coefficients.Write(coefficients.Segments());
    });
    table.AddRatio(QStringLiteral("full / coefficient way at %1 % of the MCUs (processor time)")
                       .arg(share * 100, 0, 'f', 0),
                   lossless.cpu_ms > 0 ? full.cpu_ms / lossless.cpu_ms : 0);
  }
  table.Print();
}

}  // namespace

int main(int argc, char** argv) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication app(argc, argv);
  for (const QSize& size : {kSmallSize, kLargeSize}) {
    const QImage photo = MakePhotoLikeImage(size, 7);
    const int runs = size == kSmallSize ? 9 : 3;
    const QString name = QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
    BenchPhoto(QStringLiteral("Stamping in the JPEG's coding, %1 baseline").arg(name),
               EncodeJpeg(photo, 90), runs);
    BenchPhoto(QStringLiteral("Stamping in the JPEG's coding, %1 progressive").arg(name),
               ProgressiveJpeg(photo, 90), runs);
  }
  BenchShareSweep(EncodeJpeg(MakePhotoLikeImage(kSmallSize, 7), 90), 7);
  return 0;
}
