// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Faithful output. Throughput of `imarok render -j 2` with the 20-layer set over the same
// 1920 × 1080 photos twice: as sRGB JPEGs without metadata, and as Display P3 JPEGs with EXIF,
// XMP and IPTC, whose layers are converted into the photo's colour space and whose metadata is
// carried. Then the size of each stamped JPEG against its input's, with --quality same and with
// the default quality, for inputs of quality 75, 85 and 95.
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <exiv2/exiv2.hpp>

#include "bench/batch_runs.h"
#include "bench/bench_images.h"
#include "bench/bench_layers.h"
#include "bench/bench_table.h"
#include "bench/child_process.h"
#include "engine/image_codec.h"
#include "engine/process_setup.h"
#include "exchange/layer_json.h"

namespace {

constexpr int kImages = 100;
constexpr int kRuns = 5;
constexpr int kInputQuality = 90;
constexpr double kThroughputTarget = 0.9;
constexpr int kImagesPerQuality = 8;
constexpr double kSizeTarget = 0.15;

// A phone's photo: the Display P3 profile, a camera and a position in EXIF, the copyright in XMP
// and IPTC.
bool TagAsPhonePhoto(const QString& path) {
  try {
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData& exif = image->exifData();
    exif["Exif.Image.Make"] = "ImarokBench";
    exif["Exif.Image.Model"] = "Phone 1";
    exif["Exif.Image.Orientation"] = uint16_t{1};
    exif["Exif.Photo.DateTimeOriginal"] = "2026:12:16 10:00:00";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 2952/100";
    image->xmpData()["Xmp.dc.rights"] = "(c) Imarok Bench";
    image->iptcData()["Iptc.Application2.Copyright"] = "Imarok Bench";
    image->writeMetadata();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Writes `count` photos into the folder; as phone photos (P3 and metadata) when `phone` is set.
bool WritePhotos(const QString& folder, int count, int quality, bool phone, int first_seed = 0) {
  QDir().mkpath(folder);
  for (int i = 0; i < count; ++i) {
    const QString path =
        QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar('0')));
    QImage photo = MakePhotoLikeImage(kSmallSize, static_cast<quint32>(first_seed + i));
    if (phone) photo.setColorSpace(QColorSpace::DisplayP3);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(photo)) return false;
    if (phone && (!TagAsPhonePhoto(path) ||
                  DecodeImageFile(path).colorSpace() != QColorSpace(QColorSpace::DisplayP3))) {
      return false;
    }
  }
  return true;
}

bool BenchThroughput(const QString& dir, const QString& layers) {
  const QString srgb = QDir(dir).filePath("srgb");
  const QString p3 = QDir(dir).filePath("p3");
  const QString out = QDir(dir).filePath("out");
  BenchTable table(
      QStringLiteral("Faithful output, %1 × 1920×1080 JPEG, 20 layers, -j 2").arg(kImages));
  if (!WritePhotos(srgb, kImages, kInputQuality, false) ||
      !WritePhotos(p3, kImages, kInputQuality, true)) {
    table.AddNote("inputs", "cannot be written");
    table.Print();
    return false;
  }
  const QString quality = QString::number(kInputQuality);
  RunChild(ImarokBinary(), RenderArguments(layers, p3, out, 2, quality));
  // The two folders take turns, so that a change of load on the machine meets both alike.
  QVector<Throughput> plain, phone;
  for (int run = 0; run < kRuns; ++run) {
    for (const QString& in : {srgb, p3}) {
      (in == srgb ? plain : phone)
          .append(MeasureBatch(
              kImages, out,
              [&] {
                return RunChild(ImarokBinary(), RenderArguments(layers, in, out, 2, quality));
              },
              1));
    }
  }
  const Throughput one = Median(plain);
  const Throughput two = Median(phone);
  table.AddNote("(1) sRGB, no metadata", Rate(one) + "  " + Detail(one));
  table.AddNote("(2) Display P3, EXIF, XMP, IPTC", Rate(two) + "  " + Detail(two));
  table.AddRatio("(2) / (1)", one.PerSecond() > 0 ? two.PerSecond() / one.PerSecond() : 0,
                 QStringLiteral(">= %1").arg(kThroughputTarget),
                 two.PerSecond() >= kThroughputTarget * one.PerSecond());
  return table.Print() && !one.timing.failed && !two.timing.failed;
}

struct SizeRatios {
  double mean = 0;
  double farthest = 1;  ///< the ratio farthest from 1
  bool failed = true;
};

// Output size over input size of each photo in the folder rendered with the given quality.
SizeRatios MeasureSizes(const QString& layers, const QString& in, const QString& out,
                        const QString& quality) {
  SizeRatios ratios;
  QDir(out).removeRecursively();
  QDir().mkpath(out);
  if (!RunChild(ImarokBinary(), RenderArguments(layers, in, out, 2, quality))) return ratios;
  const QStringList names = QDir(in).entryList(QDir::Files, QDir::Name);
  double sum = 0;
  for (const QString& name : names) {
    const QFileInfo output(QDir(out).filePath(name));
    if (!output.exists()) return ratios;
    const double ratio = double(output.size()) / QFileInfo(QDir(in).filePath(name)).size();
    sum += ratio;
    if (std::abs(ratio - 1) > std::abs(ratios.farthest - 1)) ratios.farthest = ratio;
  }
  ratios.mean = sum / names.size();
  ratios.failed = names.isEmpty();
  return ratios;
}

bool BenchSizes(const QString& dir, const QString& layers) {
  BenchTable table(QStringLiteral("Output size / input size, %1 × 1920×1080 JPEG a quality, "
                                  "20 layers: the ratio farthest from 1")
                       .arg(kImagesPerQuality));
  bool met = true;
  for (const int input_quality : {75, 85, 95}) {
    const QString in = QDir(dir).filePath(QStringLiteral("q%1").arg(input_quality));
    if (!WritePhotos(in, kImagesPerQuality, input_quality, false, 100 + input_quality)) {
      table.AddNote("inputs", "cannot be written");
      table.Print();
      return false;
    }
    const QString out = QDir(dir).filePath("sizes-out");
    for (const QString& quality : {QStringLiteral("92"), QStringLiteral("same")}) {
      const SizeRatios ratios = MeasureSizes(layers, in, out, quality);
      const QString label =
          QStringLiteral("input quality %1, --quality %2").arg(input_quality).arg(quality);
      if (ratios.failed) {
        table.AddNote(label, "failed");
        met = met && quality != "same";
        continue;
      }
      const QString mean = QStringLiteral("%1 (mean %2)").arg(label).arg(ratios.mean, 0, 'f', 3);
      if (quality != "same") {
        table.AddRatio(mean, ratios.farthest);
        continue;
      }
      const bool within = std::abs(ratios.farthest - 1) <= kSizeTarget;
      table.AddRatio(mean, ratios.farthest, QStringLiteral("within %1 %").arg(kSizeTarget * 100),
                     within);
      met = met && within;
    }
  }
  return table.Print() && met;
}

}  // namespace

int main(int argc, char** argv) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  const QString logo = dir.filePath("logo.png");
  const QString layers = dir.filePath("layers.json");
  if (!dir.isValid() || !MakeLogoImage().save(logo) ||
      !WriteText(layers, LayerJsonText(BenchLayerRows(kSmallSize, logo)).toUtf8())) {
    QTextStream(stderr) << "bench_output: cannot write the layers\n";
    return 1;
  }
  bool met = BenchThroughput(dir.path(), layers);
  met = BenchSizes(dir.path(), layers) && met;
  QTextStream(stdout) << (met ? "\nbench_output: every target met\n"
                              : "\nbench_output: a target was MISSED\n");
  return 0;
}
