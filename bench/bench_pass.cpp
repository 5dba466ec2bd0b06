// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The compositing pass over a 20-layer list on a 1920 × 1080 and a 6000 × 4000 photo, against
// decoding alone, the save's floor, the per-row byte-level chain and ImageMagick; and the peak
// resident size of one pass on the large photo.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>

#include "bench/bench_images.h"
#include "bench/bench_layers.h"
#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "bench/child_process.h"
#include "document/build_pass_input.h"
#include "engine/compositing_pass.h"
#include "engine/image_codec.h"
#include "engine/process_setup.h"
#include "engine/stamping.h"
#include "engine/text_stamp.h"

namespace {

const QString kImageMagick = QStringLiteral("/usr/bin/convert");
const QString kPeakRssPass = QStringLiteral("--peak-rss-pass");
const QString kPeakRssIdle = QStringLiteral("--peak-rss-idle");
constexpr double kTimeTarget = 1.3;
constexpr double kChainTarget = 10;
constexpr double kMemoryTarget = 4;

QString SizeText(const QSize& size) {
  return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

QString Megabytes(qint64 bytes) { return QString::number(bytes / 1e6, 'f', 1) + " MB"; }

// The save: the image as PNG and as JPEG of quality 90.
void Save(const QImage& image) {
  BitmapToPng(image);
  EncodeJpeg(image, 90);
}

PassInput BenchPassInput(const QString& main_path, const QString& logo_path) {
  const QSize size(ProbeImageWidth(ReadFileBytes(main_path)),
                   ProbeImageHeight(ReadFileBytes(main_path)));
  return BuildPassInput(main_path, BenchLayerRows(size, logo_path), PreviewMode::kListOnly);
}

// The per-row design: every layer decodes the working image and encodes it as PNG again.
QByteArray RunByteLevelChain(const PassInput& input) {
  QByteArray working = ReadFileBytes(input.main_image_path);
  for (const PassLayer& layer : input.layers) {
    if (layer.kind == PassLayer::Kind::kText) {
      const TextStamp& t = layer.text;
      working = TxtToPic(working, t.family, t.size, t.colour, t.style, t.opacity, t.hint, t.text,
                         t.x, t.y);
    } else {
      const PictureStamp& p = layer.picture;
      working = PicToPic(working, ReadFileBytes(layer.picture_path), p.placement, p.x, p.y, p.zoom,
                         p.repeat, p.rotate_flip);
    }
  }
  return working;
}

QString FontFile(const QString& family) {
  QProcess match;
  match.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{file}"), family});
  match.waitForFinished();
  return QString::fromLocal8Bit(match.readAllStandardOutput());
}

// The same layers as one ImageMagick command that also writes the PNG and the JPEG. PNG at
// zlib level 1 with adaptive filters ("-quality 15"), as the engine writes it. ImageMagick draws
// the regular face only (it takes one font file), so styles are not asked of it.
QStringList ImageMagickArguments(const PassInput& input, const QString& font_file,
                                 const QString& out_dir) {
  QStringList arguments{input.main_image_path, QStringLiteral("-gravity"),
                        QStringLiteral("NorthWest"), QStringLiteral("-font"), font_file};
  const auto offset = [](int x, int y) {
    return QStringLiteral("%1%2%3%4").arg(x < 0 ? "" : "+").arg(x).arg(y < 0 ? "" : "+").arg(y);
  };
  for (const PassLayer& layer : input.layers) {
    if (layer.kind == PassLayer::Kind::kText) {
      const QRgb argb = TextArgb(layer.text.colour, layer.text.opacity);
      arguments << QStringLiteral("-pointsize") << QString::number(layer.text.size)
                << QStringLiteral("-fill")
                << QStringLiteral("rgba(%1,%2,%3,%4)")
                       .arg(qRed(argb))
                       .arg(qGreen(argb))
                       .arg(qBlue(argb))
                       .arg(qAlpha(argb) / 255.0, 0, 'f', 3)
                << QStringLiteral("-annotate") << offset(layer.text.x, layer.text.y)
                << layer.text.text;
    } else {
      arguments << QStringLiteral("(") << layer.picture_path << QStringLiteral("-resize")
                << QStringLiteral("%1%").arg(std::clamp(layer.picture.zoom, 0, 100))
                << QStringLiteral(")") << QStringLiteral("-geometry")
                << offset(layer.picture.x, layer.picture.y) << QStringLiteral("-composite");
    }
  }
  arguments << QStringLiteral("-quality") << QStringLiteral("15") << QStringLiteral("-write")
            << QDir(out_dir).filePath(QStringLiteral("magick.png")) << QStringLiteral("-quality")
            << QStringLiteral("90") << QDir(out_dir).filePath(QStringLiteral("magick.jpg"));
  return arguments;
}

BenchTiming MeasureImageMagick(int runs, const PassInput& input, const QString& out_dir) {
  const QString font_file = FontFile(QStringLiteral("WenQuanYi Micro Hei"));
  const QStringList arguments = ImageMagickArguments(input, font_file, out_dir);
  return MeasureSamples(runs, [&] { return RunChild(kImageMagick, arguments); });
}

bool SamePixels(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
         b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct SizeRuns {
  int fast = 0;   // decode, pass, save, floor, ImageMagick
  int chain = 0;  // the per-row chain
  bool warm_chain = true;
};

bool BenchOneSize(const QString& main_path, const QString& logo_path, const SizeRuns& runs,
                  const QString& out_dir) {
  const PassInput input = BenchPassInput(main_path, logo_path);
  const QImage decoded = DecodeImageFile(main_path);
  BenchTable table(QStringLiteral("Compositing pass, %1 layers on %2 JPEG")
                       .arg(input.layers.size())
                       .arg(SizeText(decoded.size())));

  const BenchTiming decode = Measure(runs.fast, [&] { DecodeImageFile(main_path); });
  // As the preview runs it: the pictures are prepared on a thread of their own while the main
  // image decodes.
  QThreadPool picture_pool;
  picture_pool.setMaxThreadCount(1);
  PassOptions options;
  options.pool = &picture_pool;
  QImage composed;
  const BenchTiming pass = Measure(
      runs.fast, [&] { composed = RunCompositingPass(input, {}, nullptr, nullptr, options); });
  const BenchTiming save =
      Measure(runs.fast, [&] { Save(RunCompositingPass(input, {}, nullptr, nullptr, options)); });
  const BenchTiming floor = Measure(runs.fast, [&] { Save(DecodeImageFile(main_path)); });
  QByteArray chained;
  const BenchTiming chain = Measure(
      runs.chain, [&] { chained = RunByteLevelChain(input); }, runs.warm_chain);
  const bool magick_installed = QFileInfo(kImageMagick).isExecutable();
  const BenchTiming magick =
      magick_installed ? MeasureImageMagick(runs.fast, input, out_dir) : BenchTiming{};

  table.AddTime("(0) decode alone", decode);
  table.AddTime("(1) pass (the preview)", pass);
  table.AddTime("(2) pass + PNG + JPEG 90 (the save)", save);
  table.AddTime("(3) per-row chain, PNG per layer", chain);
  table.AddTime("(4) floor: decode + PNG + JPEG 90", floor);
  if (magick_installed) {
    table.AddTime("(5) ImageMagick convert, same layers", magick);
  } else {
    table.AddNote("(5) ImageMagick convert", "not installed");
  }
  table.AddRatio("(1) / (0)", pass.wall_ms / decode.wall_ms,
                 QStringLiteral("<= %1").arg(kTimeTarget),
                 pass.wall_ms <= kTimeTarget * decode.wall_ms);
  table.AddRatio("(2) / (4)", save.wall_ms / floor.wall_ms,
                 QStringLiteral("<= %1").arg(kTimeTarget),
                 save.wall_ms <= kTimeTarget * floor.wall_ms);
  table.AddRatio("(3) / (2)", chain.wall_ms / save.wall_ms,
                 QStringLiteral(">= %1").arg(kChainTarget),
                 chain.wall_ms >= kChainTarget * save.wall_ms);
  if (magick_installed && !magick.failed) {
    table.AddRatio("(5) / (2)", magick.wall_ms / save.wall_ms, QStringLiteral("> 1"),
                   magick.wall_ms > save.wall_ms);
  }
  table.AddNote("pass equals the per-row chain",
                SamePixels(composed, DecodeImageBytes(chained)) ? "yes, pixel for pixel" : "NO");
  return table.Print();
}

std::optional<qint64> ChildPeakRss(const QString& mode, const QString& main_path,
                                   const QString& logo_path) {
  const std::optional<QByteArray> output =
      RunChildForOutput(SelfPath(), {mode, main_path, logo_path});
  bool ok = false;
  const qint64 bytes = output ? output->trimmed().toLongLong(&ok) : 0;
  return ok ? std::optional<qint64>(bytes) : std::nullopt;
}

// Peak resident size of a fresh process that runs one pass, and of one that does the same
// set-up and draws the same layers on the small logo instead (fonts loaded, pictures decoded).
bool BenchMemory(const QString& main_path, const QString& logo_path) {
  const QSize size(ProbeImageWidth(ReadFileBytes(main_path)),
                   ProbeImageHeight(ReadFileBytes(main_path)));
  const qint64 decoded = qint64{size.width()} * size.height() * 4;
  const std::optional<qint64> idle = ChildPeakRss(kPeakRssIdle, main_path, logo_path);
  const std::optional<qint64> pass = ChildPeakRss(kPeakRssPass, main_path, logo_path);
  BenchTable table(QStringLiteral("Memory, one pass over 20 layers on %1 in a fresh process")
                       .arg(SizeText(size)));
  if (!idle || !pass) {
    table.AddNote("peak resident size", "failed");
    table.Print();
    return false;
  }
  table.AddNote("decoded image (32-bit)", Megabytes(decoded));
  table.AddNote("peak resident size, same set-up without the photo", Megabytes(*idle));
  table.AddNote("peak resident size, one pass", Megabytes(*pass));
  table.AddRatio("peak / decoded image", double(*pass) / decoded,
                 QStringLiteral("< %1").arg(kMemoryTarget), *pass < kMemoryTarget * decoded);
  return table.Print();
}

// The child's side of BenchMemory: prints its peak resident size in bytes.
int RunForMemory(bool with_pass, const QString& main_path, const QString& logo_path) {
  PassInput input = BenchPassInput(main_path, logo_path);
  if (!with_pass) input.main_image_path = logo_path;
  if (RunCompositingPass(input).isNull()) return 1;
  const std::optional<qint64> peak = OwnPeakRss();
  if (!peak) return 1;
  QTextStream(stdout) << *peak << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() == 4 && (arguments[1] == kPeakRssPass || arguments[1] == kPeakRssIdle)) {
    return RunForMemory(arguments[1] == kPeakRssPass, arguments[2], arguments[3]);
  }

  QTemporaryDir dir;
  const std::optional<BenchImages> images = WriteBenchImagesOrSay(dir, "bench_pass");
  if (!images) return 1;
  // The chain is warm from the measurements before it; on the large photo one run takes a minute.
  bool met = BenchOneSize(images->small_jpeg, images->logo_png, {7, 3, false}, dir.path());
  met = BenchOneSize(images->large_jpeg, images->logo_png, {3, 1, false}, dir.path()) && met;
  met = BenchMemory(images->large_jpeg, images->logo_png) && met;
  QTextStream(stdout) << (met ? "\nbench_pass: every target met\n"
                              : "\nbench_pass: a target was MISSED\n");
  return 0;
}
