// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "fuzz/fuzz_readers.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>

#include "exchange/layer_json.h"
#include "exchange/scheme_workbook.h"
#include "fuzz/command_line_input.h"
#include "fuzz/example_layers.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/image_input.h"
#include "fuzz/layer_json_input.h"
#include "fuzz/workbook_input.h"

// Ties each reader's name to its input function and builds starting inputs for it under the same
// name. FuzzSeeds compares the name as a string, so a name added to this table gets an empty map
// until a branch there matches it. The builders return bytes already laid out as the input
// function reads them: JSON text, a workbook, image bytes behind a block of values, or one
// argument per line. Some are written out here, some are encoded on the spot, and some are read
// from data_dir.
const std::array<FuzzReader, 4> kFuzzReaders = {{
    {"layer_json", FuzzLayerJson},
    {"workbook", FuzzWorkbook},
    {"image", FuzzImage},
    {"command_line", FuzzCommandLine},
}};

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// leave it out tests for emptiness, as ImageSeeds does.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Raw literals keep backslashes as typed, so raw_backslash.json holds single ones, and \p is no
// valid JSON escape. values.json gives the count as a number and cells as a boolean, null, an
// object and an array. in_a_string.json is a whole document quoted inside one JSON string, and
// forty_empty.json announces 40 layers but describes none.
QMap<QString, QByteArray> LayerJsonSeeds() {
  return {
      {QStringLiteral("example.json"), LayerJsonText(ExampleLayers()).toUtf8()},
      {QStringLiteral("raw_backslash.json"),
       R"({"PicCfg":{"TotalLayer":"1","Layer1":{"PicType":"Pic","PicT_Text":"D:\pics\a.png"}}})"},
      {QStringLiteral("values.json"),
       R"({"Other":[1,2,{"x":null}],"PicCfg":{"TotalLayer":3,"Layer2":{"PicX":-2.5,)"
       R"("PicSize":true,"PicColor":null,"PicT_Type":{"a":1},"PicT_Mode":[1,2],"PicP_Zoom":1e21,)"
       R"("PicT_Text":"\u0041\ud83d\ude00\n\"q\""}}})"},
      {QStringLiteral("in_a_string.json"), R"("{\"PicCfg\":{\"TotalLayer\":\" 2 layers\"}}")"},
      {QStringLiteral("forty_empty.json"), R"({"PicCfg":{"TotalLayer":"40"}})"},
  };
}

QMap<QString, QByteArray> WorkbookSeeds(const QString& data_dir) {
  QMap<QString, QByteArray> seeds;
  const QDir workbooks(data_dir + QStringLiteral("/workbooks"));
  for (const QString& name : workbooks.entryList({QStringLiteral("*.xlsx")}, QDir::Files)) {
    seeds.insert(name, FileBytes(workbooks.filePath(name)));
  }
  // The writer takes a path, so the workbook goes through a temporary file and is read back before
  // the folder is removed. If writing fails, this seed is left out.
  const FuzzFolder folder;
  const QString path = folder.Path(QStringLiteral("example.zorv"));
  if (WriteSchemeWorkbook(ExampleLayers(), path).Ok()) {
    seeds.insert(QStringLiteral("example.zorv"), FileBytes(path));
  }
  return seeds;
}

QByteArray Encoded(const QImage& image, const QByteArray& format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // Bytes already in the buffer are dropped when the writer fails, so a format without a writer
  // gives an empty array rather than part of an image.
  return writer.write(image) ? bytes : QByteArray();
}

// A 1 × 1 GIF with a transparent colour: Qt has no GIF writer.
const QByteArray kSmallGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

QMap<QString, QByteArray> ImageSeeds(const QString& data_dir) {
  QImage photo(24, 16, QImage::Format_RGB32);
  for (int y = 0; y < photo.height(); ++y) {
    // At 24 x 16 the largest values are 23 * 10 = 230 and 15 * 15 = 225, so both channels stay
    // within 255.
    for (int x = 0; x < photo.width(); ++x) photo.setPixel(x, y, qRgb(x * 10, y * 15, 90));
  }
  // RGB32 has no alpha channel, so the copy is converted before one clear and one half-transparent
  // pixel are set.
  QImage translucent = photo.convertToFormat(QImage::Format_ARGB32);
  translucent.setPixel(0, 0, qRgba(0, 0, 0, 0));
  translucent.setPixel(1, 0, qRgba(200, 0, 0, 128));

  QMap<QString, QByteArray> images = {
      {QStringLiteral("exif.jpg"), FileBytes(data_dir + QStringLiteral("/exif_orientation_6.jpg"))},
      {QStringLiteral("small.gif"), kSmallGif},
      {QStringLiteral("alpha.png"), Encoded(translucent, "png")},
      {QStringLiteral("grey.png"),
       Encoded(photo.convertToFormat(QImage::Format_Grayscale8), "png")},
      {QStringLiteral("indexed.png"),
       Encoded(photo.convertToFormat(QImage::Format_Indexed8), "png")},
      {QStringLiteral("mono.xbm"), Encoded(photo.convertToFormat(QImage::Format_Mono), "xbm")},
  };
  for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
    // "jpg" and "tif" are second names for jpeg and tiff, and mono.xbm is already in the map.
    if (format == "jpg" || format == "tif" || format == "xbm") continue;
    const QByteArray bytes =
        Encoded(format == "ico" || format == "icns" ? translucent : photo, format);
    if (!bytes.isEmpty())
      images.insert(QStringLiteral("photo.") + QString::fromLatin1(format), bytes);
  }

  ImageFuzzValues plain;
  ImageFuzzValues varied;
  varied.text_choice = 2;
  varied.style = 3;
  varied.hint = 3;
  varied.placement = 5;
  varied.repeat = 3;
  varied.rotate_flip = 3;
  varied.font_size = 9;
  varied.zoom = 50;
  varied.opacity = 128;
  QMap<QString, QByteArray> seeds;
  // Each image gives two seeds, such as small.gif with the default values and varied_small.gif
  // with the changed ones. An empty image is skipped, since its seed would be a block of values
  // with nothing to decode.
  for (auto image = images.cbegin(); image != images.cend(); ++image) {
    if (image.value().isEmpty()) continue;
    seeds.insert(image.key(), ImageFuzzInput(plain, image.value()));
    seeds.insert(QStringLiteral("varied_") + image.key(), ImageFuzzInput(varied, image.value()));
  }
  return seeds;
}

// The program name is left out because FuzzCommandLine adds it. File names must be those
// FillFolder writes, and an argument with a '/' or a lone "-" would make FuzzCommandLine skip the
// seed. render_usage stops after --out, so the option has no value.
QMap<QString, QByteArray> CommandLineSeeds() {
  return {
      {QStringLiteral("render_file"), "render\n--layers\nlayers.json\nphoto.png\n-o\nout.png"},
      {QStringLiteral("render_folder"),
       "render\n--layers\nlayers.zorv\nphotos\nphoto.jpg\n--out\nstamped\n--format\njpg\n"
       "--quality\n50\n--suffix\n_s\n-j\n2\n--overwrite\n--quiet"},
      {QStringLiteral("render_usage"), "render\n--layers\nlayers.json\n--out"},
      {QStringLiteral("json"), "json\nlayers.zorv"},
      {QStringLiteral("script"), "script\nlayers.json"},
      {QStringLiteral("convert_to_workbook"), "convert\nlayers.json\ncopy.zorv"},
      {QStringLiteral("convert_to_json"), "convert\nlayers.zorv\ncopy.json"},
      {QStringLiteral("help"), "render\n--help"},
      {QStringLiteral("unknown"), "frobnicate\n-x"},
  };
}

}  // namespace

QMap<QString, QByteArray> FuzzSeeds(const QString& reader, const QString& data_dir) {
  if (reader == QLatin1String("layer_json")) return LayerJsonSeeds();
  if (reader == QLatin1String("workbook")) return WorkbookSeeds(data_dir);
  if (reader == QLatin1String("image")) return ImageSeeds(data_dir);
  if (reader == QLatin1String("command_line")) return CommandLineSeeds();
  return {};
}
