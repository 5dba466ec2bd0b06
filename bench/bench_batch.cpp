// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Batch throughput of `imarok render` over 100 generated 1920 × 1080 JPEGs with the 20-layer set,
// JPEG quality 90, with -j 1 and -j 2, beside the floor (jpeg_floor: decoding and encoding alone
// on two threads) and two peers over the same files in the same run: ImageMagick two processes at
// a time and two long-lived Pillow workers. Then the same batch as four `--shard` runs in turn
// against one run, the same set made on 1920 × 1080 and fitted to a folder of five sizes, and -j 2
// against the floor and its peak resident size over 24-megapixel photos; last the set with every
// text outlined and shadowed against the plain set. `bench_batch shard` runs the sharding
// comparison alone, `bench_batch mixed` the five sizes, `bench_batch floor` the two comparisons
// with the floor, `bench_batch effects` the outlined and shadowed set, and `bench_batch inputs DIR`
// writes the inputs and layer lists into DIR (for profiling by hand). `bench_batch lossless [DIR]`
// sets the way that keeps each JPEG's coding beside the full way and both floors (the full one,
// and the transcode floor: coefficients read and written, nothing drawn) over the JPEGs of DIR
// (real photos), or over generated photo-like 1080p JPEGs, with a 2-layer and the 20-layer set.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "bench/batch_runs.h"
#include "bench/bench_images.h"
#include "bench/bench_layers.h"
#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "bench/child_process.h"
#include "document/build_pass_input.h"
#include "document/layer_editing.h"
#include "document/layer_table.h"
#include "document/row_layout.h"
#include "engine/image_codec.h"
#include "engine/process_setup.h"
#include "engine/text_stamp.h"
#include "exchange/layer_json.h"

extern char** environ;

namespace {

const QString kImarok = ImarokBinary();
const QString kPillowPeer = QStringLiteral(IMAROK_BENCH_DIR "/pillow_peer.py");
const QString kImageMagick = QStringLiteral("/usr/bin/convert");
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kXargs = QStringLiteral("/usr/bin/xargs");
const QString kPeakRss = QStringLiteral("--peak-rss");
constexpr int kImages = 100;
constexpr int kLargeImages = 12;
constexpr int kQuality = 90;
const QString kQualityText = QString::number(kQuality);
constexpr int kRuns = 5;
constexpr int kShardRuns = 3;
constexpr double kPeerTarget = 1.5;
constexpr double kScalingTarget = 1.8;
constexpr double kSmallFloorTarget = 0.8;
constexpr double kLargeFloorTarget = 0.95;
constexpr int kLargeRuns = 3;
constexpr int kShards = 4;
constexpr double kShardingTarget = 1.05;
constexpr qint64 kMemoryTarget = qint64{1} << 30;
constexpr double kMixedSizesTarget = 0.8;
constexpr double kEffectsTarget = 0.7;
constexpr int kLosslessRuns = 3;
constexpr double kTranscodeFloorTarget = 0.85;
constexpr double kLosslessOverFullTarget = 1.3;
constexpr double kManyLayersTarget = 1.0;
// Five sizes of about two megapixels each, so that images per second compare with 1920 × 1080.
const QList<QSize> kMixedSizes = {
    {1920, 1080}, {1080, 1920}, {1660, 1245}, {1245, 1660}, {1440, 1440}};

QStringList WriteInputs(const QString& folder, int count,
                        const QList<QSize>& sizes = {kSmallSize}) {
  QDir().mkpath(folder);
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString path =
        QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar('0')));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(kQuality);
    const QSize size = sizes[i % sizes.size()];
    if (!writer.write(MakePhotoLikeImage(size, static_cast<quint32>(i)))) return {};
    paths << path;
  }
  return paths;
}

QString FontFile(const QString& family) {
  QProcess match;
  match.start(QStringLiteral("fc-match"), {QStringLiteral("--format=%{file}"), family});
  match.waitForFinished();
  return QString::fromLocal8Bit(match.readAllStandardOutput());
}

QString ShellQuoted(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString Offset(int x, int y) {
  return QStringLiteral("%1%2%3%4").arg(x < 0 ? "" : "+").arg(x).arg(y < 0 ? "" : "+").arg(y);
}

// One convert command per image, as a shell script that xargs starts two at a time. ImageMagick
// takes one font file, so it draws the regular face only.
QString ImageMagickScript(const PassInput& input, const QString& font_file,
                          const QString& out_dir) {
  QStringList arguments{QStringLiteral("\"$1\""), "-font", ShellQuoted(font_file)};
  for (const PassLayer& layer : input.layers) {
    if (layer.kind == PassLayer::Kind::kText) {
      const QRgb argb = TextArgb(layer.text.colour, layer.text.opacity);
      arguments << "-pointsize" << QString::number(layer.text.size) << "-fill"
                << ShellQuoted(QStringLiteral("rgba(%1,%2,%3,%4)")
                                   .arg(qRed(argb))
                                   .arg(qGreen(argb))
                                   .arg(qBlue(argb))
                                   .arg(qAlpha(argb) / 255.0, 0, 'f', 3))
                << "-gravity"
                << "NorthWest"
                << "-annotate" << Offset(layer.text.x, layer.text.y)
                << ShellQuoted(layer.text.text);
    } else {
      arguments << "\\(" << ShellQuoted(layer.picture_path) << "-resize"
                << QStringLiteral("%1%").arg(std::clamp(layer.picture.zoom, 0, 100)) << "\\)"
                << "-geometry" << Offset(layer.picture.x, layer.picture.y) << "-composite";
    }
  }
  arguments << "-quality" << QString::number(kQuality)
            << ShellQuoted(out_dir) + QStringLiteral("/\"$(basename \"$1\")\"");
  return QStringLiteral("#!/bin/sh\nexec %1 %2\n").arg(kImageMagick, arguments.join(' '));
}

QByteArray PillowSpec(const PassInput& input, const QStringList& inputs, const QString& font_file,
                      const QString& out_dir) {
  QJsonArray layers;
  for (const PassLayer& layer : input.layers) {
    if (layer.kind == PassLayer::Kind::kText) {
      const QRgb argb = TextArgb(layer.text.colour, layer.text.opacity);
      layers.append(QJsonObject{
          {"kind", "text"},
          {"font", font_file},
          {"size", layer.text.size},
          {"rgba", QJsonArray{qRed(argb), qGreen(argb), qBlue(argb), qAlpha(argb)}},
          {"x", layer.text.x},
          {"y", layer.text.y},
          {"text", QString(layer.text.text).replace(QLatin1String("\r\n"), QLatin1String("\n"))}});
    } else {
      layers.append(QJsonObject{{"kind", "picture"},
                                {"path", layer.picture_path},
                                {"zoom", layer.picture.zoom},
                                {"x", layer.picture.x},
                                {"y", layer.picture.y}});
    }
  }
  return QJsonDocument(QJsonObject{{"inputs", QJsonArray::fromStringList(inputs)},
                                   {"out_dir", out_dir},
                                   {"quality", kQuality},
                                   {"workers", 2},
                                   {"layers", layers}})
      .toJson();
}

// jpeg_floor over the folder on two threads; nullopt when the bench was built without it.
std::optional<BenchSample> RunFloor(const QString& in, const QString& out) {
#ifdef JPEG_FLOOR
  return RunChild(QStringLiteral(JPEG_FLOOR), {in, out, QStringLiteral("2")});
#else
  Q_UNUSED(in);
  Q_UNUSED(out);
  return std::nullopt;
#endif
}

// jpeg_floor --transcode over the folder on two threads: each photo's coefficients read and
// written again, nothing drawn; nullopt when the bench was built without it.
std::optional<BenchSample> RunTranscodeFloor(const QString& in, const QString& out) {
#ifdef JPEG_FLOOR
  return RunChild(QStringLiteral(JPEG_FLOOR), {QStringLiteral("--transcode"), in, out, "2"});
#else
  Q_UNUSED(in);
  Q_UNUSED(out);
  return std::nullopt;
#endif
}

// imarok -j 2 (and -j 1 with `with_one`) and the floor over the same folder, `runs` times each,
// taking turns so that a change of load on the machine meets them alike.
struct TurnRuns {
  Throughput one, two, floor;
};

TurnRuns RunInTurns(int images, const QString& layers, const QString& in, const QString& out,
                    int runs, bool with_one) {
  QVector<Throughput> ones, twos, floors;
  const auto imarok = [&](int jobs) {
    return MeasureBatch(
        images, out,
        [&] { return RunChild(kImarok, RenderArguments(layers, in, out, jobs, kQualityText)); }, 1);
  };
  for (int run = 0; run < runs; ++run) {
    if (with_one) ones.append(imarok(1));
    twos.append(imarok(2));
    floors.append(MeasureBatch(
        images, out, [&] { return RunFloor(in, out); }, 1));
  }
  return {with_one ? Median(ones) : Throughput{}, Median(twos), Median(floors)};
}

// The floor's rate and the share of it that `two` reaches, against the target.
void AddFloorRows(BenchTable& table, const QString& label, const TurnRuns& runs, double target) {
#ifdef JPEG_FLOOR
  table.AddNote(label, Rate(runs.floor) + "  " + Detail(runs.floor));
  const double share =
      runs.floor.PerSecond() > 0 ? runs.two.PerSecond() / runs.floor.PerSecond() : 0;
  table.AddRatio("-j 2 / floor", share, QStringLiteral(">= %1").arg(target),
                 share >= target && !runs.floor.timing.failed);
#else
  Q_UNUSED(runs);
  Q_UNUSED(target);
  table.AddNote(label, "not built (no libturbojpeg)");
#endif
}

// The inputs of the 1080p batch and their layer list, in `dir`: in/ and layers.json.
bool WriteSmallBatch(const QString& dir, const BenchImages& images, int count) {
  return WriteInputs(QDir(dir).filePath("in"), count).size() == count &&
         WriteText(QDir(dir).filePath("layers.json"),
                   LayerJsonText(BenchLayerRows(kSmallSize, images.logo_png)).toUtf8());
}

// The 24 MP batch: copies of the large photo in large/, and large-layers.json.
bool WriteLargeBatch(const QString& dir, const BenchImages& images, int count) {
  const QString in = QDir(dir).filePath("large");
  QDir().mkpath(in);
  for (int i = 0; i < count; ++i) {
    const QString copy = QDir(in).filePath(QStringLiteral("large%1.jpg").arg(i));
    if (!QFile::exists(copy) && !QFile::copy(images.large_jpeg, copy)) return false;
  }
  return WriteText(QDir(dir).filePath("large-layers.json"),
                   LayerJsonText(BenchLayerRows(kLargeSize, images.logo_png)).toUtf8());
}

// With `peers` false, the runs of imarok and the floor only.
bool BenchThroughput(const QString& dir, const BenchImages& images, bool peers) {
  const QString in = QDir(dir).filePath("in");
  const QString out = QDir(dir).filePath("out");
  const QString layers = QDir(dir).filePath("layers.json");
  const QVector<LayerRow> rows = BenchLayerRows(kSmallSize, images.logo_png);
  BenchTable table(QStringLiteral("Batch render, %1 × 1920×1080 JPEG, %2 layers, JPEG quality %3")
                       .arg(kImages)
                       .arg(rows.size())
                       .arg(kQuality));
  if (!WriteSmallBatch(dir, images, kImages)) {
    table.AddNote("inputs", "cannot be written");
    table.Print();
    return false;
  }
  const QStringList inputs = QDir(in).entryList(QDir::Files, QDir::Name);
  QStringList input_paths;
  for (const QString& name : inputs) input_paths << QDir(in).filePath(name);
  const PassInput input = BuildPassInput(QString(), rows, PreviewMode::kListOnly);
  const QString font_file = FontFile(QStringLiteral("WenQuanYi Micro Hei"));

  // The first run reads the inputs into the page cache for everybody.
  RunChild(kImarok, RenderArguments(layers, in, out, 2, kQualityText));
  const TurnRuns turns = RunInTurns(kImages, layers, in, out, kRuns, true);
  const Throughput& one = turns.one;
  const Throughput& two = turns.two;

  Throughput magick;
  const bool magick_installed = peers && QFileInfo(kImageMagick).isExecutable();
  if (magick_installed) {
    const QString script = QDir(dir).filePath("magick.sh");
    const QString list = QDir(dir).filePath("inputs.txt");
    WriteText(script, ImageMagickScript(input, font_file, out).toUtf8());
    WriteText(list, input_paths.join('\n').toUtf8() + '\n');
    magick = MeasureBatch(
        kImages, out,
        [&] {
          return RunChild(kXargs, {"-P2", "-n1", "-a", list, "/bin/sh", script});
        },
        1);
  }

  Throughput pillow;
  const bool pillow_installed = peers && QProcess::execute(kPython, {"-c", "import PIL"}) == 0;
  if (pillow_installed) {
    const QString spec = QDir(dir).filePath("pillow.json");
    WriteText(spec, PillowSpec(input, input_paths, font_file, out));
    pillow = MeasureBatch(
        kImages, out,
        [&] {
          return RunChild(kPython, {kPillowPeer, spec});
        },
        3);
  }

  table.AddNote("(1) imarok render -j 1", Rate(one) + "  " + Detail(one));
  table.AddNote("(2) imarok render -j 2", Rate(two) + "  " + Detail(two));
  if (peers) {
    table.AddNote("(3) ImageMagick, xargs -P2 convert",
                  magick_installed ? Rate(magick) + "  " + Detail(magick) : "not installed");
    table.AddNote("(4) Pillow, 2 long-lived workers",
                  pillow_installed ? Rate(pillow) + "  " + Detail(pillow) : "not installed");
  }
  AddFloorRows(table, "(5) floor: jpeg_floor, 2 threads", turns, kSmallFloorTarget);
  const double peer = std::max(magick.PerSecond(), pillow.PerSecond());
  if (peer > 0) {
    table.AddRatio("(2) / faster peer", two.PerSecond() / peer,
                   QStringLiteral(">= %1").arg(kPeerTarget), two.PerSecond() >= kPeerTarget * peer);
  }
  table.AddRatio("(2) / (1)", one.PerSecond() > 0 ? two.PerSecond() / one.PerSecond() : 0,
                 QStringLiteral(">= %1").arg(kScalingTarget),
                 two.PerSecond() >= kScalingTarget * one.PerSecond());
  return table.Print() && !one.timing.failed && !two.timing.failed;
}

// The same batch as one run and as kShards runs of `--shard K/N` one after another: the shares
// together cost what the whole does (each run's start-up, layer preparation and folder listing
// included).
bool BenchSharding(const QString& dir, const BenchImages& images) {
  const QString in = QDir(dir).filePath("in");
  const QString out = QDir(dir).filePath("out");
  const QString layers = QDir(dir).filePath("layers.json");
  const QVector<LayerRow> rows = BenchLayerRows(kSmallSize, images.logo_png);
  BenchTable table(
      QStringLiteral("Sharding, %1 × 1920×1080 JPEG, -j 2: one run vs %2 shards in turn")
          .arg(kImages)
          .arg(kShards));
  if (!WriteSmallBatch(dir, images, kImages)) {
    table.AddNote("inputs", "cannot be written");
    table.Print();
    return false;
  }
  RunChild(kImarok, RenderArguments(layers, in, out, 2, kQualityText));
  QVector<Throughput> wholes, sharded;
  for (int run = 0; run < kShardRuns; ++run) {
    wholes.append(MeasureBatch(
        kImages, out,
        [&] { return RunChild(kImarok, RenderArguments(layers, in, out, 2, kQualityText)); }, 1));
    sharded.append(MeasureBatch(
        kImages, out,
        [&]() -> std::optional<BenchSample> {
          BenchSample total;
          for (int shard = 0; shard < kShards; ++shard) {
            const std::optional<BenchSample> part = RunChild(
                kImarok,
                RenderArguments(layers, in, out, 2, kQualityText) +
                    QStringList{"--shard", QStringLiteral("%1/%2").arg(shard).arg(kShards)});
            if (!part) return std::nullopt;
            total.wall_ms += part->wall_ms;
            total.cpu_ms += part->cpu_ms;
          }
          return total;
        },
        1));
  }
  const Throughput whole = Median(wholes);
  const Throughput shards = Median(sharded);
  table.AddNote("(1) one run", Rate(whole) + "  " + Detail(whole));
  table.AddNote(QStringLiteral("(2) %1 shards in turn").arg(kShards),
                Rate(shards) + "  " + Detail(shards));
  const double ratio = whole.timing.wall_ms > 0 ? shards.timing.wall_ms / whole.timing.wall_ms : 0;
  table.AddRatio("(2) / (1) wall time", ratio, QStringLiteral("<= %1").arg(kShardingTarget),
                 ratio <= kShardingTarget);
  return table.Print() && !whole.timing.failed && !shards.timing.failed;
}

// One side of CompareInTurns: a layer list rendered over a folder of kImages photos.
struct TurnSide {
  const char* label;
  QString layers;
  QString in;
};

// The two sides rendered with -j 2, kRuns rounds taking turns (so that a change of load on the
// machine meets both alike) after a first run of the second, and the second's median rate
// against the first's: at least `target` times it.
bool CompareInTurns(BenchTable& table, const QString& out, const TurnSide& first,
                    const TurnSide& second, double target) {
  const auto render = [&](const TurnSide& side) {
    return RunChild(kImarok, RenderArguments(side.layers, side.in, out, 2, kQualityText));
  };
  render(second);
  QVector<Throughput> firsts, seconds;
  for (int run = 0; run < kRuns; ++run) {
    firsts.append(MeasureBatch(
        kImages, out, [&] { return render(first); }, 1));
    seconds.append(MeasureBatch(
        kImages, out, [&] { return render(second); }, 1));
  }
  const Throughput one = Median(firsts);
  const Throughput two = Median(seconds);
  table.AddNote(first.label, Rate(one) + "  " + Detail(one));
  table.AddNote(second.label, Rate(two) + "  " + Detail(two));
  table.AddRatio("(2) / (1)", one.PerSecond() > 0 ? two.PerSecond() / one.PerSecond() : 0,
                 QStringLiteral(">= %1").arg(target), two.PerSecond() >= target * one.PerSecond());
  return table.Print() && !one.timing.failed && !two.timing.failed;
}

// The 20-layer set as placed on a 1920 × 1080 main image (its design size recorded): drawn at its
// pixels onto 1920 × 1080 photos, fitted onto a folder of five sizes, placed once per size.
bool BenchMixedSizes(const QString& dir, const BenchImages& images) {
  const QString same = QDir(dir).filePath("in");
  const QString mixed = QDir(dir).filePath("mixed");
  const QString out = QDir(dir).filePath("mixed-out");
  const QString layers = QDir(dir).filePath("designed.json");
  QVector<LayerRow> rows = BenchLayerRows(kSmallSize, images.logo_png);
  for (LayerRow& row : rows) WriteRowLayout(row, std::nullopt, kSmallSize);
  BenchTable table(
      QStringLiteral("Layers fitted to five sizes, %1 JPEG each folder, %2 layers, -j 2")
          .arg(kImages)
          .arg(rows.size()));
  const bool same_written = QDir(same).exists() || WriteInputs(same, kImages).size() == kImages;
  if (!same_written || WriteInputs(mixed, kImages, kMixedSizes).size() != kImages ||
      !WriteText(layers, LayerJsonText(rows).toUtf8())) {
    table.AddNote("inputs", "cannot be written");
    table.Print();
    return false;
  }
  return CompareInTurns(table, out, {"(1) 1920×1080 photos", layers, same},
                        {"(2) five sizes, fitted", layers, mixed}, kMixedSizesTarget);
}

// -j 2 against the floor on 24-megapixel photos, then the peak resident size of -j 2, which does
// not grow with the number of photos: each worker holds one.
bool BenchLarge(const QString& dir, const BenchImages& images) {
  const QString in = QDir(dir).filePath("large");
  const QString out = QDir(dir).filePath("large-out");
  const QString layers = QDir(dir).filePath("large-layers.json");
  BenchTable table(
      QStringLiteral("Large photos, imarok render -j 2 over %1 × 6000×4000 JPEG (24 MP), 20 layers")
          .arg(kLargeImages));
  if (!WriteLargeBatch(dir, images, kLargeImages)) {
    table.AddNote("inputs", "cannot be written");
    table.Print();
    return false;
  }
  const TurnRuns turns = RunInTurns(kLargeImages, layers, in, out, kLargeRuns, false);
  qint64 peak_kb = 0;
  const Throughput run = MeasureBatch(
      kLargeImages, out,
      [&]() -> std::optional<BenchSample> {
        const BenchSample sample = TimeOnce([&] {
          const std::optional<QByteArray> printed =
              RunChildForOutput(SelfPath(), QStringList{kPeakRss, kImarok} +
                                                RenderArguments(layers, in, out, 2, kQualityText));
          peak_kb = printed ? printed->trimmed().toLongLong() : 0;
        });
        if (peak_kb <= 0) return std::nullopt;
        return sample;
      },
      1);
  table.AddNote("imarok render -j 2", Rate(turns.two) + "  " + Detail(turns.two));
  AddFloorRows(table, "floor: jpeg_floor, 2 threads", turns, kLargeFloorTarget);
  if (run.timing.failed) {
    table.AddNote("peak resident size", "failed");
    table.Print();
    return false;
  }
  const qint64 peak = peak_kb * 1024;
  table.AddNote(
      "decoded photo (32-bit)",
      QStringLiteral("%1 MB").arg(kLargeSize.width() * kLargeSize.height() * 4 / 1e6, 0, 'f', 0));
  table.AddNote("peak resident size, -j 2", QStringLiteral("%1 MB").arg(peak / 1e6, 0, 'f', 0));
  table.AddRatio("peak / 1 GiB", peak / double(kMemoryTarget), "< 1", peak < kMemoryTarget);
  return table.Print() && !turns.two.timing.failed;
}

// The layer JSON of the 20-layer set with every text outlined (2 px) and shadowed (3, 3, blurred
// by 4 px), as a layer list written by the window holds them.
QString OutlinedAndShadowedJson(const QVector<LayerRow>& rows) {
  QJsonObject root = QJsonDocument::fromJson(LayerJsonText(rows).toUtf8()).object();
  QJsonObject list = root.value("PicCfg").toObject();
  for (int i = 0; i < rows.size(); ++i) {
    if (!rows[i].IsText()) continue;
    const QString name = QStringLiteral("Layer%1").arg(i + 1);
    QJsonObject layer = list.value(name).toObject();
    layer.insert("PicE_OutlineWidth", "2");
    layer.insert("PicE_OutlineColor", "#C0000000");
    layer.insert("PicE_ShadowX", "3");
    layer.insert("PicE_ShadowY", "3");
    layer.insert("PicE_ShadowBlur", "4");
    layer.insert("PicE_ShadowColor", "#80000000");
    list.insert(name, layer);
  }
  root.insert("PicCfg", list);
  return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

// The 1080p batch, -j 2, with the plain set and with every text outlined and shadowed, in turn.
bool BenchEffects(const QString& dir, const BenchImages& images) {
  const QString in = QDir(dir).filePath("in");
  const QString out = QDir(dir).filePath("out");
  const QString plain = QDir(dir).filePath("layers.json");
  const QString effects = QDir(dir).filePath("effects.json");
  const QVector<LayerRow> rows = BenchLayerRows(kSmallSize, images.logo_png);
  BenchTable table(QStringLiteral("Outline and shadow, %1 × 1920×1080 JPEG, %2 layers, -j 2")
                       .arg(kImages)
                       .arg(rows.size()));
  if (!WriteSmallBatch(dir, images, kImages) ||
      !WriteText(effects, OutlinedAndShadowedJson(rows).toUtf8())) {
    table.AddNote("inputs", "cannot be written");
    table.Print();
    return false;
  }
  return CompareInTurns(table, out, {"(1) plain texts", plain, in},
                        {"(2) outlined and shadowed (blur 4 px)", effects, in}, kEffectsTarget);
}

// A typical pair of marks, placed by the photo's shorter side so that every size gets them alike:
// a logo 8 % of it at the bottom right, a white caption at the bottom left.
QVector<LayerRow> TwoLayerRows(const QString& logo_path) {
  LayerTable table;
  TextLayerFields caption;
  caption.size = QStringLiteral("24");
  caption.colour = QString::number(0xFFFFFF);
  caption.family = QStringLiteral("WenQuanYi Micro Hei");
  caption.text = QStringLiteral("© 2026 晨光 Imarok");
  caption.opacity = QStringLiteral("230");
  AddTextLayer(table, caption);
  PictureLayerFields logo;
  logo.path = logo_path;
  AddPictureLayer(table, logo);
  QVector<LayerRow> rows = table.Rows();
  using Unit = StampLayout::Unit;
  WriteRowLayout(rows[0], StampLayout{Anchor::kBottomLeft, Unit::kShorterSidePercent, 2, 2, 3},
                 kSmallSize);
  WriteRowLayout(rows[1], StampLayout{Anchor::kBottomRight, Unit::kShorterSidePercent, 2, 2, 8},
                 kSmallSize);
  return rows;
}

QString CpuPerPhoto(const Throughput& run) {
  return QStringLiteral("%1 ms cpu per photo")
      .arg(run.images > 0 ? run.timing.cpu_ms / run.images : 0, 0, 'f', 1);
}

double RatioOf(const Throughput& a, const Throughput& b) {
  return b.PerSecond() > 0 ? a.PerSecond() / b.PerSecond() : 0;
}

// The way that keeps each JPEG's coding (no quality given) against the full way at the photos'
// own quality (--lossless never --quality same) and both floors, -j 2, in turns, over the JPEGs
// of `photos` or, when it is empty, generated photo-like 1080p JPEGs.
bool BenchLossless(const QString& dir, const BenchImages& images, const QString& photos) {
  const QString in = photos.isEmpty() ? QDir(dir).filePath("in") : photos;
  const QString out = QDir(dir).filePath("lossless-out");
  const QString two = QDir(dir).filePath("two.json");
  const QString twenty = QDir(dir).filePath("twenty.json");
  QVector<LayerRow> many = BenchLayerRows(kSmallSize, images.logo_png);
  for (LayerRow& row : many) WriteRowLayout(row, std::nullopt, kSmallSize);
  const int count =
      photos.isEmpty()
          ? kImages
          : static_cast<int>(
                QDir(in).entryList({"*.jpg", "*.jpeg", "*.JPG", "*.JPEG"}, QDir::Files).size());
  BenchTable table(QStringLiteral("Keeping the JPEG coding, %1 JPEG of %2, -j 2")
                       .arg(count)
                       .arg(photos.isEmpty() ? QStringLiteral("1920×1080, generated") : in));
  if ((photos.isEmpty() && !WriteSmallBatch(dir, images, kImages)) || count == 0 ||
      !WriteText(two, LayerJsonText(TwoLayerRows(images.logo_png)).toUtf8()) ||
      !WriteText(twenty, LayerJsonText(many).toUtf8())) {
    table.AddNote("inputs", "cannot be written");
    table.Print();
    return false;
  }
  const auto render = [&](const QString& layers, bool lossless) {
    QStringList arguments = RenderArguments(layers, in, out, 2, QStringLiteral("same"));
    if (!lossless) arguments << QStringLiteral("--lossless") << QStringLiteral("never");
    return MeasureBatch(
        count, out, [&] { return RunChild(kImarok, arguments); }, 1);
  };
  // Which way each photo went, from one run's progress lines (which also fills the page cache).
  const auto ways = [&](const QString& layers) {
    QDir(out).removeRecursively();
    const std::optional<QByteArray> printed = RunChildForOutput(
        kImarok, RenderArguments(layers, in, out, 2, QStringLiteral("same")) +
                     QStringList{QStringLiteral("--progress"), QStringLiteral("json")});
    QMap<QString, int> count;
    for (const QByteArray& line : printed ? printed->split('\n') : QList<QByteArray>()) {
      const QJsonObject object = QJsonDocument::fromJson(line).object();
      if (object.isEmpty()) continue;
      const QString reason = object.value("way_reason").toString();
      ++count[object.value("way").toString() + (reason.isEmpty() ? "" : " (" + reason + ")")];
    }
    QStringList parts;
    for (auto it = count.cbegin(); it != count.cend(); ++it) {
      parts << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    }
    return parts.join(QStringLiteral(", "));
  };
  table.AddNote("ways, 2 layers", ways(two));
  table.AddNote("ways, 20 layers", ways(twenty));
  QVector<Throughput> kept2, full2, kept20, full20, floors, transcodes;
  for (int run = 0; run < kLosslessRuns; ++run) {
    kept2.append(render(two, true));
    full2.append(render(two, false));
    kept20.append(render(twenty, true));
    full20.append(render(twenty, false));
    floors.append(MeasureBatch(
        count, out, [&] { return RunFloor(in, out); }, 1));
    transcodes.append(MeasureBatch(
        count, out, [&] { return RunTranscodeFloor(in, out); }, 1));
  }
  const Throughput rows[] = {Median(kept2),  Median(full2),  Median(kept20),
                             Median(full20), Median(floors), Median(transcodes)};
  const char* labels[] = {"(1) 2 layers, coding kept",
                          "(2) 2 layers, full way",
                          "(3) 20 layers, coding kept",
                          "(4) 20 layers, full way",
                          "(5) full floor: jpeg_floor, 2 threads",
                          "(6) transcode floor: jpeg_floor --transcode"};
  for (int i = 0; i < 6; ++i) {
    table.AddNote(labels[i], Rate(rows[i]) + "  " + Detail(rows[i]) + "  " + CpuPerPhoto(rows[i]));
  }
  table.AddRatio("(1) / (6) transcode floor", RatioOf(rows[0], rows[5]),
                 QStringLiteral(">= %1").arg(kTranscodeFloorTarget),
                 RatioOf(rows[0], rows[5]) >= kTranscodeFloorTarget);
  table.AddRatio("(1) / (2) full way", RatioOf(rows[0], rows[1]),
                 QStringLiteral(">= %1").arg(kLosslessOverFullTarget),
                 RatioOf(rows[0], rows[1]) >= kLosslessOverFullTarget);
  table.AddRatio("(3) / (4) full way", RatioOf(rows[2], rows[3]),
                 QStringLiteral(">= %1").arg(kManyLayersTarget),
                 RatioOf(rows[2], rows[3]) >= kManyLayersTarget);
  table.AddRatio("(2) / (5) full floor", RatioOf(rows[1], rows[4]));
  table.AddRatio("(6) / (5) transcode floor / full floor", RatioOf(rows[5], rows[4]));
  bool failed = false;
  for (const Throughput& row : rows) failed = failed || row.timing.failed;
  return table.Print() && !failed;
}

// Runs argv[2...] from this small process and prints its peak resident size in kilobytes. A
// child spawned by the large benchmark process would count the parent's pages it saw before
// exec as its own.
int PrintChildPeakRss(char** argv) {
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) return 1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && argv[1] == kPeakRss) return PrintChildPeakRss(argv);
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  // "inputs DIR": the batches' files for a run by hand (a profile), kept in DIR.
  if (mode == QLatin1String("inputs")) {
    if (argc != 3) return 2;
    const QString dir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(dir);
    const std::optional<BenchImages> images = WriteBenchImages(dir);
    const bool written = images && WriteSmallBatch(dir, *images, kImages) &&
                         WriteLargeBatch(dir, *images, kLargeImages);
    QTextStream(written ? stdout : stderr) << (written ? "written: " : "cannot write: ") << dir
                                           << "/{in,large,layers.json,large-layers.json}\n";
    return written ? 0 : 1;
  }
  QTemporaryDir dir;
  const std::optional<BenchImages> images = WriteBenchImagesOrSay(dir, "bench_batch");
  if (!images) return 1;
  bool met = true;
  if (mode == QLatin1String("shard")) {
    met = BenchSharding(dir.path(), *images);
  } else if (mode == QLatin1String("mixed")) {
    met = BenchMixedSizes(dir.path(), *images);
  } else if (mode == QLatin1String("effects")) {
    met = BenchEffects(dir.path(), *images);
  } else if (mode == QLatin1String("lossless")) {
    met =
        BenchLossless(dir.path(), *images, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
  } else if (mode == QLatin1String("floor")) {
    met = BenchThroughput(dir.path(), *images, false);
    met = BenchLarge(dir.path(), *images) && met;
    met = BenchEffects(dir.path(), *images) && met;
  } else {
    met = BenchThroughput(dir.path(), *images, true);
    met = BenchSharding(dir.path(), *images) && met;
    met = BenchMixedSizes(dir.path(), *images) && met;
    met = BenchLarge(dir.path(), *images) && met;
    met = BenchEffects(dir.path(), *images) && met;
  }
  QTextStream(stdout) << (met ? "\nbench_batch: every target met\n"
                              : "\nbench_batch: a target was MISSED\n");
  return 0;
}
