// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QColorSpace>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <exiv2/exiv2.hpp>

#include "engine/drawn_area.h"
#include "engine/image_codec.h"
#include "engine/jpeg_coefficients.h"
#include "engine/lossless_way.h"
#include "engine/prepared_layers.h"
#include "engine/stamped_output.h"
#include "image_compare.h"
#include "jpeg_fixture.h"
#include "test_images.h"
#include "text_layers.h"

namespace {

// A photo-like picture: smooth shading with some texture and edges, no noise.
QImage Photo(int width, int height) {
  // Takes the size as given and repeats exactly for the same size, so a test can count on the same
  // pixels each time it asks for them.
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // Red stays within 30 to 210 and green within 20 to 210, so no value leaves a byte; qRgb
      // would mask one that did and leave a sharp jump in the smooth shading.
      const double r = 120 + 60 * std::sin(x / 9.0) + 30 * std::cos(y / 13.0);
      const double g = 40 + 150.0 * x / width + 20 * std::sin((x + y) / 5.0);
      // Blue alternates in squares of 24 pixels: x 24, y 0 gives 1 and so 180, while x 24, y 24
      // gives 2 and so 90. Those edges often cut through an MCU of 16 pixels.
      const double b = (x / 24 + y / 24) % 2 ? 180 : 90;
      line[x] = qRgb(int(r), int(g), int(b));
    }
  }
  return image;
}

// A logo whose alpha falls from opaque in the middle to clear at the edge.
QImage Logo(QColor colour, int side = 40) {
  QImage logo(side, side, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, and the painter blends over what is there, so it must be
  // cleared first.
  logo.fill(Qt::transparent);
  QPainter painter(&logo);
  // The radius is half the side, so the corners lie beyond the last stop and take its clear
  // colour.
  QRadialGradient gradient(side / 2, side / 2, side / 2);
  gradient.setColorAt(0, colour);
  // Qt interpolates gradient stops premultiplied by default, so this stop's hue adds nothing at
  // alpha 0. A grey logo therefore stays grey to its edge, which the greyscale rows rely on.
  gradient.setColorAt(1, QColor(200, 30, 90, 0));
  painter.fillRect(logo.rect(), gradient);
  return logo;
}

PassLayer Picture(const QString& path, int x, int y, int zoom) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kPicture;
  layer.picture_path = path;
  // Callers pass 100 as the zoom and count on the picture keeping its own size: a 40-pixel logo
  // put at 4, 4 has its middle at 24, 24.
  layer.picture = PictureStamp{0, x, y, zoom, 1, 0};
  return layer;
}

// A caption as photographers set one: white, at the bottom left.
PassLayer WhiteCaption(int y) {
  // The colour is set after CaptionLayer has built the layer, so only the colour differs from what
  // that helper gives.
  PassLayer caption = CaptionLayer(QStringLiteral("Dawn 晨"), false, 14, 6, y);
  caption.text.colour = 0xFFFFFF;
  return caption;
}

// The JPEG with EXIF holding the orientation and a GPS position.
QByteArray WithExif(const QByteArray& jpeg, int orientation) {
  auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                                         static_cast<long>(jpeg.size()));
  // The metadata is read first so that writing it back adds these tags to what the JPEG already
  // holds instead of replacing it.
  image->readMetadata();
  Exiv2::ExifData& exif = image->exifData();
  // The cast picks Exiv2's unsigned short value, the type the orientation tag has in EXIF.
  exif["Exif.Image.Orientation"] = static_cast<uint16_t>(orientation);
  exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
  // Degrees, minutes and seconds are stored as fractions, so 2952/100 is 29.52 seconds.
  exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 2952/100";
  image->writeMetadata();
  // After writeMetadata the changed JPEG sits in the image's own memory stream. It has to be
  // opened before its whole size can be read.
  Exiv2::BasicIo& io = image->io();
  io.open();
  const Exiv2::DataBuf data = io.read(static_cast<long>(io.size()));
  io.close();
  // QByteArray copies the bytes here, as the buffer that owns them is freed when the function
  // returns.
  return QByteArray(reinterpret_cast<const char*>(data.pData_), data.size_);
}

QString ExifValue(const QByteArray& jpeg, const char* key) {
  auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()),
                                         static_cast<long>(jpeg.size()));
  image->readMetadata();
  // A missing key gives an empty string instead of an error, so a caller can test for a removed
  // tag with isEmpty.
  const auto found = image->exifData().findKey(Exiv2::ExifKey(key));
  return found == image->exifData().end() ? QString() : QString::fromStdString(found->toString());
}

// The upright pixels put back as stored: the turn that undoes an orientation.
QImage AsStored(const QImage& upright, int orientation) {
  // Orientation 6 is shown by a quarter turn clockwise, so a quarter turn back restores the stored
  // picture, and 8 is the reverse. A half turn undoes itself. The mirrored orientations would come
  // back unturned; the rows here use only 1, 3, 6 and 8.
  switch (orientation) {
    case 3:
      return upright.transformed(QTransform().rotate(180));
    case 6:
      return upright.transformed(QTransform().rotate(-90));
    case 8:
      return upright.transformed(QTransform().rotate(90));
    default:
      return upright;
  }
}

// How a test asks for the output.
enum class Ask { kDefault, kQuality, kSame, kNever, kSubsampling, kAlways, kAlwaysQuality };

OutputEncoding EncodingOf(Ask ask) {
  OutputEncoding encoding;  // quality 92, as render's default for inputs other than JPEG
  // Both quality asks clear this flag and set 80. The other asks keep it, so the 92 left in the
  // encoding does not count as a given quality: the default ask is expected to go the lossless
  // way.
  encoding.keep_jpeg_quality = ask != Ask::kQuality && ask != Ask::kAlwaysQuality;
  if (ask == Ask::kQuality || ask == Ask::kAlwaysQuality) encoding.quality = 80;
  // This leaves the quality without a value, so no number stands beside the wish to keep the
  // photo's own.
  if (ask == Ask::kSame) encoding.quality.reset();
  if (ask == Ask::kNever) encoding.lossless = LosslessMode::kNever;
  if (ask == Ask::kSubsampling) encoding.subsampling = ChromaSubsampling::k444;
  if (ask == Ask::kAlways || ask == Ask::kAlwaysQuality) encoding.lossless = LosslessMode::kAlways;
  return encoding;
}

}  // namespace

// Qt Test keeps column values in QVariant, which needs these types registered. The macro
// specialises a Qt template and so must stand at global scope, after the unnamed namespace has
// closed.
Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(ImageFormat)

class LosslessStampTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the tests. The file names matter: NamesTheWayItWent builds its
  // path from the word in its logo column plus ".png", so logo, grey and big must exist under
  // exactly these names.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    logo_path_ = dir_.filePath(QStringLiteral("logo.png"));
    grey_logo_path_ = dir_.filePath(QStringLiteral("grey.png"));
    QVERIFY(Logo(QColor(20, 200, 60)).save(logo_path_));
    QVERIFY(Logo(QColor(230, 230, 230)).save(grey_logo_path_));
    QVERIFY(Logo(QColor(20, 200, 60), 200).save(dir_.filePath(QStringLiteral("big.png"))));
  }

  void KeepsEveryBlockOutsideTheMarks_data();
  void KeepsEveryBlockOutsideTheMarks();
  void NamesTheWayItWent_data();
  void NamesTheWayItWent();

 private:
  // Rows of one test reuse the same name, so each row replaces the file of the row before. Callers
  // check that the returned path is not empty before they go on.
  QString Input(const QString& name, const QByteArray& bytes) {
    return WriteFile(dir_.filePath(name), bytes);
  }

  // The directory and all files in it are removed when the test object is destroyed.
  QTemporaryDir dir_;
  QString logo_path_;
  QString grey_logo_path_;
};

void LosslessStampTest::KeepsEveryBlockOutsideTheMarks_data() {
  QTest::addColumn<JpegFixture>("fixture");
  QTest::addColumn<int>("orientation");

  // 480 × 320 is 30 × 20 whole MCUs of 16 × 16 pixels. Each later fixture is a copy of this one,
  // so a row differs only in the fields set after the copy.
  JpegFixture fixture;
  fixture.picture = Photo(480, 320);
  QTest::newRow("4:2:0 baseline") << fixture << 1;
  QTest::newRow("4:2:0 baseline, orientation 6") << fixture << 6;
  QTest::newRow("4:2:0 baseline, orientation 3") << fixture << 3;
  JpegFixture progressive = fixture;
  progressive.progressive = true;
  progressive.luma_v = 1;
  QTest::newRow("4:2:2 progressive, orientation 8") << progressive << 8;
  JpegFixture restarts = fixture;
  restarts.restart_interval = 3;
  restarts.luma_h = 1;
  restarts.luma_v = 1;
  QTest::newRow("4:4:4 restart interval") << restarts << 1;
  JpegFixture odd = fixture;
  // 467 is 29 × 16 + 3 and 309 is 19 × 16 + 5, so the last MCU column and row are only partly
  // filled. After the turn the upright picture's MCUs no longer line up with the stored ones.
  odd.picture = Photo(467, 309);
  QTest::newRow("4:2:0 size of no whole MCUs, orientation 6") << odd << 6;
}

// The lossless way changes no block beyond the marks' MCUs, and within the marks its picture is
// the full way's at the photo's own quality, upright as the full way's.
void LosslessStampTest::KeepsEveryBlockOutsideTheMarks() {
  QFETCH(JpegFixture, fixture);
  QFETCH(int, orientation);
  const QByteArray input = WithExif(MakeJpeg(fixture), orientation);
  const QString path = Input(QStringLiteral("photo.jpg"), input);
  QVERIFY(!path.isEmpty());
  // The marks are placed by the upright size, which for orientation 6 or 8 has the stored width
  // and height swapped.
  const QSize upright = DecodeImageBytes(input).size();
  // A logo at the bottom right and a caption at the bottom left, as the upright photo shows.
  const PreparedLayers layers(
      {Picture(logo_path_, upright.width() - 50, upright.height() - 50, 100),
       WhiteCaption(upright.height() - 30)});
  StampRequest request;
  request.input = path;
  request.format = ImageFormat::kJpeg;
  OutputEncoding encoding = EncodingOf(Ask::kDefault);
  // WithExif put a GPS position into the input, so its absence later shows that the metadata step
  // ran on the lossless output as well.
  encoding.metadata.strip_gps = true;
  const Result<StampedOutput> lossless = StampImageFile(request, layers, encoding);
  QVERIFY2(lossless, qPrintable(lossless ? QString() : lossless.Why().detail));
  QVERIFY2(lossless->lossless, qPrintable(LosslessFallbackName(lossless->fallback)));
  // The encoding is replaced whole, which also drops the GPS stripping. With no quality number and
  // kNever, the second run codes everything anew at the photo's own quality and serves as the
  // yardstick.
  encoding = EncodingOf(Ask::kSame);
  encoding.lossless = LosslessMode::kNever;
  const Result<StampedOutput> full = StampImageFile(request, layers, encoding);
  QVERIFY(full);
  QVERIFY(!full->lossless);
  QCOMPARE(full->fallback, LosslessFallback::kNotAsked);

  // The orientation stays, as stored pixels stay; the metadata step ran (no GPS).
  QCOMPARE(ExifValue(lossless->bytes, "Exif.Image.Orientation"), QString::number(orientation));
  QVERIFY(ExifValue(lossless->bytes, "Exif.GPSInfo.GPSLatitude").isEmpty());

  // Where the marks draw, as stored, grown by one MCU.
  QImage marks(upright, QImage::Format_ARGB32_Premultiplied);
  // The image starts undefined; only on a clear ground does DrawnArea find the marks alone.
  marks.fill(Qt::transparent);
  layers.Draw(marks);
  // Blocks are counted in stored pixels while the marks are drawn upright, so the drawing is
  // turned back before its area is measured.
  const QImage stored_marks = AsStored(marks, orientation);
  const QRect drawn = DrawnArea(stored_marks, stored_marks.rect());
  QVERIFY(!drawn.isEmpty());
  const JpegCoefficientsRead before = JpegCoefficients::Read(input);
  const JpegCoefficientsRead after = JpegCoefficients::Read(lossless->bytes);
  // Both reads must have succeeded, as the next lines dereference the pointers and keep references
  // into them.
  QVERIFY(before.coefficients && after.coefficients);
  const JpegCoefficients& in = *before.coefficients;
  const JpegCoefficients& out = *after.coefficients;
  QCOMPARE(out.Size(), in.Size());
  QCOMPARE(out.Progressive(), in.Progressive());
  QCOMPARE(out.RestartInterval(), in.RestartInterval());
  // One MCU on each side takes in any MCU a mark merely touches. With MCUs of 16 pixels, a mark
  // from x 430 touches the MCU that starts at 416, and 430 - 16 = 414 still covers it.
  const QRect allowed =
      drawn.adjusted(-in.McuWidth(), -in.McuHeight(), in.McuWidth(), in.McuHeight());
  int changed = 0;
  for (int c = 0; c < in.ComponentCount(); ++c) {
    const JpegComponentGrid& grid = in.Grid(c);
    QCOMPARE(out.Grid(c).h, grid.h);
    QCOMPARE(out.Grid(c).v, grid.v);
    for (int row = 0; row < grid.blocks_down; ++row) {
      for (int column = 0; column < grid.blocks_across; ++column) {
        if (std::memcmp(out.Block(c, row, column), in.Block(c, row, column), 64 * sizeof(short)) ==
            0) {
          continue;
        }
        ++changed;
        // A block covers 8 pixels times its component's step. With a step of 2, as for 4:2:0
        // chroma, column 3 spans x 48 to 63.
        const QRect block(column * 8 * grid.step_x, row * 8 * grid.step_y, 8 * grid.step_x,
                          8 * grid.step_y);
        QVERIFY2(allowed.contains(block),
                 qPrintable(QStringLiteral("component %1 block %2,%3 changed outside the marks")
                                .arg(c)
                                .arg(column)
                                .arg(row)));
      }
    }
  }
  // Without this the test would also pass for an output equal to the input, with no mark in it.
  QVERIFY(changed > 0);

  // Upright, over the marks, the two ways show nearly the same picture, and the lossless way's
  // is no farther than the full way's from the drawing before any coding. The full way codes the
  // upright picture, this way the stored one: where their chroma grids differ (a turned 4:2:2
  // photo, a turned size of no whole MCUs) thin marks get another chroma blur.
  const QImage shown = DecodeImageBytes(lossless->bytes).convertToFormat(QImage::Format_RGB32);
  const QImage expected = DecodeImageBytes(full->bytes).convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shown.size(), upright);
  QCOMPARE(expected.size(), upright);
  // This copy gets the marks but is never coded, so both ways can be measured against the same
  // ideal.
  QImage drawing = DecodeImageBytes(input).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  layers.Draw(drawing);
  drawing = drawing.convertToFormat(QImage::Format_RGB32);
  // Only the marks' area is measured; the large rest of the photo would otherwise swamp the
  // difference between the ways.
  const QRect over_marks = DrawnArea(marks, marks.rect());
  const double between = Psnr(shown, expected, over_marks);
  const double lossless_loss = Psnr(shown, drawing, over_marks);
  const double full_loss = Psnr(expected, drawing, over_marks);
  const QString figures = QStringLiteral(
                              "%1 dB between the ways; from the drawing %2 dB lossless, "
                              "%3 dB full")
                              .arg(between)
                              .arg(lossless_loss)
                              .arg(full_loss);
  QVERIFY2(between >= 33, qPrintable(figures));
  // A higher PSNR means closer to the drawing. If the full way reaches 38 dB, the lossless way
  // must reach 37.75.
  QVERIFY2(lossless_loss >= full_loss - 0.25, qPrintable(figures));
}

void LosslessStampTest::NamesTheWayItWent_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<ImageFormat>("format");
  QTest::addColumn<Ask>("ask");
  QTest::addColumn<QString>("logo");  // logo, grey or big (over most of the photo)
  // "lossless", "full: <reason>" or "fails: <words of the failure>"
  QTest::addColumn<QString>("way");

  // Each call starts from a fresh 320 × 240 fixture and lets the caller change it, so no row's
  // settings leak into another.
  const auto jpeg = [](auto change) {
    JpegFixture fixture;
    fixture.picture = Photo(320, 240);
    change(fixture);
    return MakeJpeg(fixture);
  };
  const auto same = [](JpegFixture&) {};
  const QByteArray photo = jpeg(same);
  const ImageFormat as_jpeg = ImageFormat::kJpeg;
  const QString lossless = QStringLiteral("lossless");
  const QString logo = QStringLiteral("logo");
  const QString grey = QStringLiteral("grey");
  const QString big = QStringLiteral("big");
  QTest::newRow("JPEG at its own quality") << photo << as_jpeg << Ask::kDefault << logo << lossless;
  QTest::newRow("quality same") << photo << as_jpeg << Ask::kSame << logo << lossless;
  QTest::newRow("quality given") << photo << as_jpeg << Ask::kQuality << logo
                                 << "full: quality given";
  QTest::newRow("PNG output") << photo << ImageFormat::kPng << Ask::kDefault << logo
                              << "full: output not JPEG";
  QTest::newRow("PNG input") << Encode(Photo(320, 240)) << as_jpeg << Ask::kDefault << logo
                             << "full: input not JPEG";
  QTest::newRow("lossless never") << photo << as_jpeg << Ask::kNever << logo
                                  << "full: lossless never";
  QTest::newRow("subsampling given")
      << photo << as_jpeg << Ask::kSubsampling << logo << "full: subsampling given";
  // The logo's 200-pixel square at 4, 4 reaches into 13 × 13 MCUs of 16 pixels, or 208 × 208 of
  // 320 × 240 pixels: over half the photo. The small logo's square touches 3 × 3 MCUs, about 3
  // percent.
  QTest::newRow("marks over most of the photo")
      << photo << as_jpeg << Ask::kDefault << big << "full: marks cover too much";
  QTest::newRow("CMYK") << jpeg([](JpegFixture& f) {
    f.colours = JCS_CMYK;
    f.luma_h = f.luma_v = 1;
  }) << as_jpeg << Ask::kDefault
                        << logo << "full: colour space";
  const QByteArray grey_photo = jpeg([](JpegFixture& f) { f.colours = JCS_GRAYSCALE; });
  QTest::newRow("greyscale, grey marks")
      << grey_photo << as_jpeg << Ask::kDefault << grey << lossless;
  // A greyscale JPEG has no chroma components to hold the logo's green, so only grey marks can go
  // in without coding the photo anew.
  QTest::newRow("greyscale, coloured marks")
      << grey_photo << as_jpeg << Ask::kDefault << logo << "full: colour marks on greyscale";
  // The cut leaves the headers but ends the picture data early. Here the stamping must fail as a
  // whole, not fall back to the full way.
  QTest::newRow("truncated: refused as today")
      << photo.left(photo.size() * 2 / 3) << as_jpeg << Ask::kDefault << logo << "fails: truncated";
  QTest::newRow("too many scans") << jpeg([](JpegFixture& f) { f.scans = 200; }) << as_jpeg
                                  << Ask::kDefault << logo << "fails: too many scans";
  // With kAlways a reason that would otherwise lead to the full way becomes a failure, and its
  // text carries that same reason.
  QTest::newRow("always, quality given") << photo << as_jpeg << Ask::kAlwaysQuality << logo
                                         << "fails: cannot keep the JPEG coding: quality given";
  QTest::newRow("always") << photo << as_jpeg << Ask::kAlways << logo << lossless;
  QTest::newRow("restart interval of 1") << jpeg([](JpegFixture& f) { f.restart_interval = 1; })
                                         << as_jpeg << Ask::kDefault << logo << lossless;
  QTest::newRow("4:1:1") << jpeg([](JpegFixture& f) {
    f.luma_h = 4;
    f.luma_v = 1;
  }) << as_jpeg << Ask::kDefault
                         << logo << lossless;
  QTest::newRow("4:4:0") << jpeg([](JpegFixture& f) {
    f.luma_h = 1;
    f.luma_v = 2;
  }) << as_jpeg << Ask::kDefault
                         << logo << lossless;
  QTest::newRow("16-bit quantisation tables") << jpeg([](JpegFixture& f) {
    f.quality = 3;
    f.wide_tables = true;
  }) << as_jpeg << Ask::kDefault << logo << lossless;
  // 65 500 is the largest side libjpeg accepts. At 8 pixels high the logo is mostly cut off, and
  // the check of its middle is skipped.
  QTest::newRow("65 500 × 8") << jpeg([](JpegFixture& f) { f.picture = Photo(65500, 8); })
                              << as_jpeg << Ask::kDefault << logo << lossless;
}

// Each photo goes the lossless way or the full way for its named reason, or fails as it should;
// what is written decodes at the input's size.
void LosslessStampTest::NamesTheWayItWent() {
  QFETCH(QByteArray, input);
  QFETCH(ImageFormat, format);
  QFETCH(Ask, ask);
  QFETCH(QString, logo);
  QFETCH(QString, way);
  // The name has no suffix, so it tells nothing of whether the bytes are JPEG or PNG.
  const QString path = Input(QStringLiteral("input"), input);
  QVERIFY(!path.isEmpty());
  const PreparedLayers layers({Picture(dir_.filePath(logo + QStringLiteral(".png")), 4, 4, 100)});
  StampRequest request;
  request.input = path;
  request.format = format;
  const Result<StampedOutput> stamped = StampImageFile(request, layers, EncodingOf(ask));
  if (way.startsWith(QLatin1String("fails: "))) {
    QVERIFY(!stamped);
    // "fails: " is seven characters long, so mid(7) leaves just the words the failure must
    // contain.
    QVERIFY2(stamped.Why().detail.contains(way.mid(7)), qPrintable(stamped.Why().detail));
    return;
  }
  QVERIFY2(stamped, qPrintable(stamped ? QString() : stamped.Why().detail));
  // The outcome is put into the same wording as the way column, so a mismatch prints both reasons
  // in full.
  const QString went = stamped->lossless
                           ? QStringLiteral("lossless")
                           : QStringLiteral("full: ") + LosslessFallbackName(stamped->fallback);
  QCOMPARE(went, way);
  const QImage written = DecodeImageBytes(stamped->bytes);
  QCOMPARE(written.size(), DecodeImageBytes(input).size());
  if (way == QLatin1String("lossless") && written.height() > 24) {
    // The mark is there: its middle shows the logo, not the photo.
    const QPoint middle(24, 24);
    // The middle is 4 + 40 / 2 = 24. The photo's green there is about 47 and the logo's is 200, so
    // a drawn mark clears 30 by far, while coding loss alone should not.
    QVERIFY(MaxDifference(written.copy(QRect(middle, QSize(1, 1))),
                          DecodeImageBytes(input).copy(QRect(middle, QSize(1, 1)))) > 30);
  }
}

// The macro also starts the application object that Qt needs for drawing text.
QTEST_MAIN(LosslessStampTest)
#include "lossless_stamp_test.moc"
