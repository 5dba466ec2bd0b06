// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <exiv2/exiv2.hpp>

#include "engine/image_codec.h"
#include "engine/image_encoder.h"
#include "engine/image_metadata.h"
#include "engine/stamping.h"
#include "test_images.h"

// Checks that colour profile and metadata survive a decode, stamp and encode, or go when asked.
// WriteTaggedPhoto makes a photo with known tags, Stamp takes it through the engine's reader,
// canvas and encoder, and Inspect reads the result back with Exiv2 rather than with the engine, so
// that an error in the engine's own reader cannot hide one in its writer. Both data-driven tests
// compare the Found flags with what their row expects. The files lie in one temporary directory,
// where rows reuse names.
Q_DECLARE_METATYPE(ImageFormat)

namespace {

const char* const kMake = "ImarokTestCam";
const char* const kRights = "(c) Imarok photographer";
const char* const kIptcCopyright = "Imarok Press";
const char* const kIptcByline = "Imarok Staff";  // in the IPTC only

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A gradient: red grows with x and green with y. At 64 × 48 they end at 103 and 137, well inside a
// channel's 255.
QImage Photo(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(40 + x, 90 + y, 150));
  }
  return image;
}

// A photo as a phone writes it: a Display P3 profile, EXIF with a camera and a position, XMP
// with the copyright, IPTC with the copyright.
QString WriteTaggedPhoto(const QString& path, const char* format) {
  QImage photo = Photo(64, 48);
  photo.setColorSpace(QColorSpace::DisplayP3);
  // An empty path tells the caller that Qt could not write this format.
  if (!photo.save(path, format)) return {};
  auto image = Exiv2::ImageFactory::open(Native(path));
  // Read before the tags are set, so that they join what Qt has already put in the file;
  // writeMetadata writes the blocks as this object holds them.
  image->readMetadata();
  Exiv2::ExifData& exif = image->exifData();
  exif["Exif.Image.Make"] = kMake;
  // The uint16_t makes Exiv2 store a SHORT, the type EXIF has for the orientation; 1 is upright.
  exif["Exif.Image.Orientation"] = uint16_t{1};
  exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
  // Degrees, minutes and seconds as fractions: 2952/100 is 29.52 seconds, or 0.492 minutes, so
  // this is the same latitude as the 48,51.492N in the XMP.
  exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 2952/100";
  image->xmpData()["Xmp.dc.rights"] = kRights;
  image->xmpData()["Xmp.exif.GPSLatitude"] = "48,51.492N";
  image->iptcData()["Iptc.Application2.Copyright"] = kIptcCopyright;
  image->iptcData()["Iptc.Application2.Byline"] = kIptcByline;
  image->writeMetadata();
  return path;
}

// What Inspect found in a file. A flag is set for the expected value, not for the mere presence of
// a block, except gps, for which a latitude of any value is enough.
struct Found {
  bool icc = false, exif = false, xmp = false, iptc = false, iptc_values = false, gps = false;
};

Found Inspect(const QString& path) {
  Found found;
  auto image = Exiv2::ImageFactory::open(Native(path));
  image->readMetadata();
  // The profile is dereferenced only once it is known to be there. It must also equal Display P3:
  // a file whose profile became sRGB counts as having none.
  found.icc = image->iccProfileDefined() &&
              QColorSpace::fromIccProfile(
                  QByteArray(reinterpret_cast<const char*>(image->iccProfile()->pData_),
                             image->iccProfile()->size_)) == QColorSpace(QColorSpace::DisplayP3);
  const auto make = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Make"));
  found.exif = make != image->exifData().end() && make->toString() == kMake;
  const auto rights = image->xmpData().findKey(Exiv2::XmpKey("Xmp.dc.rights"));
  // A search rather than an equality, because Exiv2 puts the language before the text of a
  // dc:rights value.
  found.xmp =
      rights != image->xmpData().end() && rights->toString().find(kRights) != std::string::npos;
  const auto copyright = image->iptcData().findKey(Exiv2::IptcKey("Iptc.Application2.Copyright"));
  found.iptc = copyright != image->iptcData().end() && copyright->toString() == kIptcCopyright;
  // The IPTC's values, in its own block or (WebP) as XMP.
  const auto byline = image->iptcData().findKey(Exiv2::IptcKey("Iptc.Application2.Byline"));
  // WriteTaggedPhoto puts the byline in the IPTC alone, so finding it here shows that it was
  // converted.
  const auto creator = image->xmpData().findKey(Exiv2::XmpKey("Xmp.dc.creator"));
  found.iptc_values = (byline != image->iptcData().end() && byline->toString() == kIptcByline) ||
                      (creator != image->xmpData().end() &&
                       creator->toString().find(kIptcByline) != std::string::npos);
  // One latitude, in EXIF or in XMP, sets the flag. For it to be false both must be gone, which is
  // what the strip test relies on.
  found.gps =
      image->exifData().findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude")) !=
          image->exifData().end() ||
      image->xmpData().findKey(Exiv2::XmpKey("Xmp.exif.GPSLatitude")) != image->xmpData().end();
  return found;
}

}  // namespace

class ImageFidelityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // Each input → output pair carries the colour profile and every metadata block.
  void CarriesProfileAndMetadata_data() {
    QTest::addColumn<QString>("input_format");
    QTest::addColumn<ImageFormat>("output");
    QTest::addColumn<bool>("iptc");  // WebP holds no IPTC
    QTest::newRow("JPEG → JPEG") << "jpeg" << ImageFormat::kJpeg << true;
    QTest::newRow("JPEG → PNG") << "jpeg" << ImageFormat::kPng << true;
    QTest::newRow("PNG → PNG") << "png" << ImageFormat::kPng << true;
    QTest::newRow("PNG → JPEG") << "png" << ImageFormat::kJpeg << true;
    QTest::newRow("JPEG → TIFF") << "jpeg" << ImageFormat::kTiff << true;
    QTest::newRow("TIFF → JPEG") << "tiff" << ImageFormat::kJpeg << true;
    QTest::newRow("JPEG → WebP") << "jpeg" << ImageFormat::kWebp << false;
    QTest::newRow("WebP → PNG") << "webp" << ImageFormat::kPng << false;
  }

  void CarriesProfileAndMetadata() {
    QFETCH(QString, input_format);
    QFETCH(ImageFormat, output);
    QFETCH(bool, iptc);
    const QString input = WriteTaggedPhoto(dir_.filePath(QStringLiteral("in.") + input_format),
                                           qPrintable(input_format));
    QVERIFY(!input.isEmpty());
    const Found before = Inspect(input);
    // Checked on the input first, so that a tag the fixture failed to write is not taken for one
    // lost on the way.
    QVERIFY(before.icc);
    QVERIFY(before.exif);
    QVERIFY(before.xmp);
    QVERIFY(before.gps);

    const QString written = Stamp(input, output, {});
    const Found after = Inspect(written);
    QVERIFY(after.icc);
    QVERIFY(after.exif);
    QVERIFY(after.xmp);
    // JPEG → WebP expects false although the input has IPTC; the next check then asks for the
    // byline, which can be there as dc:creator.
    QCOMPARE(after.iptc, iptc && before.iptc);
    QVERIFY(after.iptc_values || input_format == "webp");  // a WebP photo holds no IPTC
    QVERIFY(after.gps);
    // The same profile again, this time as the engine's decoder gives it to an image.
    QCOMPARE(DecodeImageFile(written).colorSpace(), QColorSpace(QColorSpace::DisplayP3));
  }

  void StripsAsAsked_data() {
    QTest::addColumn<ImageFormat>("output");
    QTest::addColumn<bool>("strip_all");
    QTest::newRow("JPEG, all") << ImageFormat::kJpeg << true;
    QTest::newRow("PNG, all") << ImageFormat::kPng << true;
    QTest::newRow("JPEG, GPS") << ImageFormat::kJpeg << false;
    QTest::newRow("PNG, GPS") << ImageFormat::kPng << false;
  }

  void StripsAsAsked() {
    QFETCH(ImageFormat, output);
    QFETCH(bool, strip_all);
    const QString input = WriteTaggedPhoto(dir_.filePath(QStringLiteral("strip.png")), "png");
    MetadataChoice choice;
    choice.strip_metadata = strip_all;
    choice.strip_gps = !strip_all;
    const Found after = Inspect(Stamp(input, output, choice));
    QVERIFY(after.icc);  // the colours stay right
    QVERIFY(!after.gps);
    QCOMPARE(after.exif, !strip_all);
    QCOMPARE(after.xmp, !strip_all);
    QCOMPARE(after.iptc, !strip_all);
  }

 private:
  // Decodes, stamps (as a render does) and encodes with the input's metadata; the output's path.
  QString Stamp(const QString& input, ImageFormat format, const MetadataChoice& choice) {
    EncodeOptions options;
    options.format = format;
    // The metadata comes from the file's bytes and travels in the options, beside the pixels that
    // are decoded separately below.
    options.metadata = ReadImageMetadata(ReadFileBytes(input));
    options.choice = choice;
    const QImage canvas = MakeCanvas(DecodeImageFile(input));
    const Result<EncodedImage> encoded = EncodeImage(canvas, options);
    if (!encoded) return {};
    if (!encoded->notes.isEmpty()) qWarning() << encoded->notes;
    const QString path = dir_.filePath(QStringLiteral("out.") + SuffixOfFormat(format));
    // The name depends on the format alone, so rows share it. With the old file gone, a row cannot
    // pass on the output of an earlier one.
    QFile::remove(path);
    return WriteFile(path, encoded->bytes);
  }

  QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(ImageFidelityTest)
#include "image_fidelity_test.moc"
