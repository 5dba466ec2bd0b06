// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The engine's single operations on a 1920 × 1080 and a 6000 × 4000 photo, and the PNG encoder's
// settings compared on the same canvas.
#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/bench_images.h"
#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "engine/image_codec.h"
#include "engine/picture_stamp.h"
#include "engine/process_setup.h"
#include "engine/stamping.h"
#include "engine/text_stamp.h"

namespace {

// Times single image operations on two JPEGs that are written to a temporary folder first, and
// prints the results as tables. One benchmark follows a photo through decoding, canvas, stamps and
// PNG encoding, then times the end-to-end calls on the same inputs. The other encodes one
// unstamped canvas with different PNG settings and lists time beside output size. Targets are not
// checked here, so the exit code only tells whether the images could be prepared.
const QString kFamily = QStringLiteral("WenQuanYi Micro Hei");

QString SizeText(const QSize& size) {
  return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

// Decimal megabytes: 2,500,000 bytes give "2.50 MB".
QString Megabytes(qsizetype bytes) { return QString::number(bytes / 1e6, 'f', 2) + " MB"; }

// QImageWriter takes the PNG compression as 0..100 and hands zlib the level value × 9 / 91.
int WriterCompressionForLevel(int zlib_level) { return (zlib_level * 91 + 8) / 9; }

// A compression of -1 leaves the choice to Qt's PNG handler; other values are on the writer's
// 0..100 scale, not zlib's.
QByteArray WritePng(const QImage& image, int writer_compression) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setCompression(writer_compression);
  writer.write(image);
  return bytes;
}

// The same pixels seen as 32-bit RGB without alpha (the canvas is opaque), no copy.
QImage OpaqueView(const QImage& canvas) {
  // The view borrows the canvas's pixels, so the canvas must outlive it and stay unmodified while
  // it is in use.
  return QImage(canvas.constBits(), canvas.width(), canvas.height(), canvas.bytesPerLine(),
                QImage::Format_RGB32);
}

void BenchOperations(const QString& jpeg_path, const QString& logo_path, int runs) {
  const QByteArray jpeg = ReadFileBytes(jpeg_path);
  const QImage logo = DecodeImageFile(logo_path);
  // This one canvas serves all the stamp runs and then the encoder. It is not remade between runs,
  // so whatever the stamps draw stays in it for the rows below.
  QImage canvas = MakeCanvas(DecodeImageBytes(jpeg));
  const TextStamp text{
      kFamily, 48, 0x2040F0, 1, 200, -1, QStringLiteral("Imarok 水印 Watermark 2024"), 100, 100};
  const PictureStamp picture{0, 200, 300, 75, 1, 0};
  QRandomGenerator random;  // placement 0 draws no random anchors

  BenchTable table(QStringLiteral("Engine operations, %1 JPEG (%2)")
                       .arg(SizeText(canvas.size()), Megabytes(jpeg.size())));
  table.AddTime("decode JPEG (DecodeImageBytes)", Measure(runs, [&] { DecodeImageBytes(jpeg); }));
  // Subtract the row above to get the cost of the canvas alone.
  table.AddTime("make canvas (32-bit premultiplied)",
                Measure(runs, [&] { MakeCanvas(DecodeImageBytes(jpeg)); }),
                QStringLiteral("decode included"));
  table.AddTime("one text stamp (48 px)", Measure(runs, [&] { StampText(canvas, text); }));
  table.AddTime("one picture stamp (256 px logo at 75%)",
                Measure(runs, [&] { StampPicture(canvas, logo, picture, random); }));
  // Declared outside the timed code because the last run's bytes give the size shown and are the
  // input of the decode row.
  QByteArray png;
  // Timed in its own statement: as arguments of one call, the size could be evaluated before the
  // encoder had filled png.
  const BenchTiming encode = Measure(runs, [&] { png = BitmapToPng(canvas); });
  table.AddTime("PNG encode (BitmapToPng)", encode, Megabytes(png.size()));
  table.AddTime("PNG decode (DecodeImageBytes)", Measure(runs, [&] { DecodeImageBytes(png); }));
  table.AddTime("TxtToPic end to end", Measure(runs, [&] {
                  TxtToPic(jpeg, text.family, text.size, text.colour, text.style, text.opacity,
                           text.hint, text.text, text.x, text.y);
                }));
  // Read before timing starts, so the row below leaves out the file access. PicToPic takes the
  // encoded logo, whereas StampPicture above got it already decoded.
  const QByteArray logo_bytes = ReadFileBytes(logo_path);
  table.AddTime("PicToPic end to end", Measure(runs, [&] {
                  PicToPic(jpeg, logo_bytes, picture.placement, picture.x, picture.y, picture.zoom);
                }));
  table.Print();
}

// Qt's default setting (what BitmapToPng used before) against zlib levels, with and without the
// alpha channel; `rgb_default` adds Qt's default for RGB too. Large images run without a
// warm-up: one encode takes seconds and warms nothing.
void BenchPngSettings(const QString& jpeg_path, const QList<int>& levels, bool rgb_default,
                      int runs, bool warm_up) {
  const QImage canvas = MakeCanvas(DecodeImageFile(jpeg_path));
  const QImage opaque = OpaqueView(canvas);
  BenchTable table(QStringLiteral("PNG encoder settings (QImageWriter), %1 opaque canvas")
                       .arg(SizeText(canvas.size())));
  // Every row goes through here, so all encoders share the run count and warm-up choice. The size
  // shown is that of the last run.
  const auto add_encoder = [&](const QString& label, const std::function<QByteArray()>& encode) {
    QByteArray png;
    const BenchTiming timing = Measure(
        runs, [&] { png = encode(); }, warm_up);
    table.AddTime(label, timing, Megabytes(png.size()));
  };
  const auto add = [&](const QString& label, const QImage& image, int compression) {
    add_encoder(label, [&] { return WritePng(image, compression); });
  };
  add(QStringLiteral("RGBA, Qt's default (zlib 6)"), canvas, -1);
  for (const int level : levels) {
    // The conversion rounds up so that the writer's integer division lands on the wanted level:
    // level 1 becomes (91 + 8) / 9 = 11, and 11 × 9 / 91 is 1 again, while 10 would fall to 0.
    add(QStringLiteral("RGBA, zlib %1").arg(level), canvas, WriterCompressionForLevel(level));
  }
  if (rgb_default) add(QStringLiteral("RGB, Qt's default (zlib 6)"), opaque, -1);
  for (const int level : levels) {
    add(QStringLiteral("RGB, zlib %1").arg(level), opaque, WriterCompressionForLevel(level));
  }
  add_encoder(QStringLiteral("BitmapToPng as built"), [&] { return BitmapToPng(canvas); });
  table.Print();
}

}  // namespace

int main(int argc, char** argv) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication app(argc, argv);
  // Deletes its folder when main returns, so it has to outlive the benchmarks that read the images
  // from it.
  QTemporaryDir dir;
  const std::optional<BenchImages> images = WriteBenchImagesOrSay(dir, "bench_engine");
  if (!images) return 1;
  BenchOperations(images->small_jpeg, images->logo_png, 9);
  BenchOperations(images->large_jpeg, images->logo_png, 3);
  BenchPngSettings(images->small_jpeg, {0, 1, 2, 3, 9}, true, 3, true);
  // With no levels and no RGB default, only two rows remain: Qt's default for RGBA and
  // BitmapToPng, each encoded once.
  BenchPngSettings(images->large_jpeg, {}, false, 1, false);
  return 0;
}
