// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <exiv2/exiv2.hpp>

#include "engine/image_codec.h"
#include "engine/image_encoder.h"
#include "engine/image_metadata.h"
#include "engine/stamping.h"
#include "jpeg_fixture.h"
#include "test_images.h"

Q_DECLARE_METATYPE(ImageFormat)

namespace {

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The bytes of a literal, zero bytes included (not its terminating zero).
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
  return QByteArray(text, N - 1);
}

// A Photoshop thumbnail resource: a picture of the unstamped photo.
const QByteArray kThumbnailResource = Bytes("8BIM\x04\x0C\0\0\0\0\0\x04\xFF\xD8\xFF\xD9");

// What cameras, phones and editors leave in a JPEG besides EXIF and XMP.
QVector<JpegMarkerSegment> CameraSegments() {
  return {
      {0xFE, QByteArray("Lovely smoke effect here\xE2\x80\xA6")},
      {0xE0, Bytes("Ocad$Rev: 14797 $\0")},  // a maker's APP0
      {0xE2, Bytes("MPF\0MM\0*\0\0\0\x08\0\x01\xB0\0\0\x07\0\0\0\x04"
                   "0100")},
      {0xE1, Bytes("http://ns.adobe.com/xmp/extension/\0"
                   "0123456789ABCDEF0123456789ABCDEF"
                   "\0\0\0\x05\0\0\0\0<xmp>")},
      {0xE3, Bytes("META\0\0\x01\x02\x03\x04")},
      {0xE2, Bytes("FPXR\0\0\x01\x02")},  // FlashPix, not a profile
      {0xEE, Bytes("Adobe\0\x64\0\0\0\0\x01")},
      // Photoshop's resources beyond IPTC: resolution, and a thumbnail.
      {0xED, Bytes("Photoshop 3.0\0"
                   "8BIM\x03\xED\0\0\0\0\0\x10"
                   "\0\x48\0\0\0\x01\0\x01\0\x48\0\0\0\x01\0\x01") +
                 kThumbnailResource},
      {0xFE, QByteArray("second comment")},
  };
}

// The segments an output carries of them, in order.
QVector<JpegMarkerSegment> Carried(const QVector<JpegMarkerSegment>& segments) {
  QVector<JpegMarkerSegment> carried;
  for (const JpegMarkerSegment& segment : segments) {
    const bool mpf = segment.payload.startsWith(Bytes("MPF\0"));
    const bool adobe = segment.marker == 0xEE;
    if (mpf || adobe) continue;
    carried.append(segment);
    carried.last().payload.replace(kThumbnailResource, QByteArray());
  }
  return carried;
}

QVector<JpegMarkerSegment> PhotoshopFirst(const QVector<JpegMarkerSegment>& segments) {
  QVector<JpegMarkerSegment> ordered;
  for (const JpegMarkerSegment& segment : segments) {
    if (segment.marker == 0xED) ordered.append(segment);
  }
  for (const JpegMarkerSegment& segment : segments) {
    if (segment.marker != 0xED) ordered.append(segment);
  }
  return ordered;
}

bool IsCarriedKind(const JpegMarkerSegment& segment) {
  const QByteArray& payload = segment.payload;
  return !(segment.marker == 0xE0 && payload.startsWith(Bytes("JFIF\0"))) &&
         !(segment.marker == 0xE1) && !(segment.marker == 0xE2 && payload.startsWith("ICC_"));
}

// The output's segments but for those the encoder and the metadata step write.
QVector<JpegMarkerSegment> OwnSegments(const QByteArray& jpeg) {
  QVector<JpegMarkerSegment> own;
  for (const JpegMarkerSegment& segment : MarkerSegments(jpeg)) {
    if (IsCarriedKind(segment)) own.append(segment);
  }
  return own;
}

void AddMetadataBlocks(const QString& path) {
  auto image = Exiv2::ImageFactory::open(Native(path));
  image->readMetadata();
  image->exifData()["Exif.Image.Make"] = "ImarokTestCam";
  image->xmpData()["Xmp.dc.rights"] = "(c) Imarok photographer";
  image->iptcData()["Iptc.Application2.Copyright"] = "Imarok Press";
  image->writeMetadata();
}

// The resolution an encoded image states, in JFIF's terms: "unit x y" with 1 per inch, 2 per
// centimetre; empty when it states none.
QString StatedResolution(const QByteArray& bytes, ImageFormat format) {
  if (format == ImageFormat::kJpeg) return JfifDensity(bytes);
  if (format == ImageFormat::kWebp) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                           static_cast<long>(bytes.size()));
    image->readMetadata();
    const Exiv2::ExifData& exif = image->exifData();
    const auto x = exif.findKey(Exiv2::ExifKey("Exif.Image.XResolution"));
    const auto y = exif.findKey(Exiv2::ExifKey("Exif.Image.YResolution"));
    const auto unit = exif.findKey(Exiv2::ExifKey("Exif.Image.ResolutionUnit"));
    if (x == exif.end() || y == exif.end() || unit == exif.end()) return {};
    return QStringLiteral("%1 %2 %3")
        .arg(unit->toLong() - 1)
        .arg(qRound(x->toFloat()))
        .arg(qRound(y->toFloat()));
  }
  const QImage image = QImage::fromData(bytes);
  return QStringLiteral("1 %1 %2")
      .arg(qRound(image.dotsPerMeterX() * 0.0254))
      .arg(qRound(image.dotsPerMeterY() * 0.0254));
}

}  // namespace

class JpegPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // Comments and makers' segments come through byte for byte and in order, once each; those the
  // encoder or the metadata step write are there once; MPF is left out and said so.
  void CarriesSegmentsAsTheyWere_data() {
    QTest::addColumn<bool>("blocks");
    QTest::addColumn<bool>("strip");
    QTest::newRow("segments alone") << false << false;
    QTest::newRow("with EXIF, XMP and IPTC rewritten") << true << false;
    QTest::newRow("stripped") << true << true;
  }

  void CarriesSegmentsAsTheyWere() {
    QFETCH(bool, blocks);
    QFETCH(bool, strip);
    JpegFixture fixture;
    fixture.segments = CameraSegments();
    const QString input = dir_.filePath(QStringLiteral("camera.jpg"));
    QFile::remove(input);
    QVERIFY(!WriteFile(input, MakeJpeg(fixture)).isEmpty());
    if (blocks) AddMetadataBlocks(input);
    // The metadata library, writing the input's blocks, moved its first comment: the input's
    // segments are as it holds them now.
    const QVector<JpegMarkerSegment> expected = Carried(OwnSegments(ReadFileBytes(input)));
    QCOMPARE(expected.size(), 6);

    EncodeOptions options;
    options.format = ImageFormat::kJpeg;
    options.metadata = ReadImageMetadata(ReadFileBytes(input));
    options.choice.strip_metadata = strip;
    QCOMPARE(options.metadata.dropped,
             QStringList({"the MPF index and the images it lists",
                          "the extended XMP (a phone keeps the picture as taken or its depth map "
                          "there)"}));
    QImage canvas = MakeCanvas(DecodeImageFile(input));
    if (blocks) canvas.setColorSpace(QColorSpace::DisplayP3);
    const Result<EncodedImage> encoded = EncodeImage(canvas, options);
    QVERIFY(encoded);
    QVERIFY2(encoded->notes.isEmpty(), qPrintable(encoded->notes.join(';')));

    // Photoshop's resources come first (the metadata step writes the IPTC among them), the
    // others after them in their order.
    const QByteArray& output = encoded->bytes;
    QCOMPARE(OwnSegments(output), strip ? QVector<JpegMarkerSegment>{} : PhotoshopFirst(expected));
    QCOMPARE(SegmentsOf(output, 0xE0, Bytes("JFIF\0")).size(), 1);
    QCOMPARE(SegmentsOf(output, 0xE1, "Exif").size(), blocks && !strip ? 1 : 0);
    QCOMPARE(SegmentsOf(output, 0xE1, "http://ns.adobe.com/xap/").size(), blocks && !strip ? 1 : 0);
    QCOMPARE(SegmentsOf(output, 0xE2, "ICC_PROFILE").size(), blocks ? 1 : 0);
    QVERIFY(SegmentsOf(output, 0xEE).isEmpty());
    QVERIFY(SegmentsOf(output, 0xE1, "http://ns.adobe.com/xmp/extension/").isEmpty());
    if (blocks && !strip) {
      // The IPTC went into the carried Photoshop segment, beside its other resources.
      auto image = Exiv2::ImageFactory::open(
          reinterpret_cast<const Exiv2::byte*>(output.constData()), long(output.size()));
      image->readMetadata();
      QCOMPARE(image->iptcData()["Iptc.Application2.Copyright"].toString(),
               std::string("Imarok Press"));
      QCOMPARE(image->exifData()["Exif.Image.Make"].toString(), std::string("ImarokTestCam"));
    }
    QCOMPARE(DecodeImageBytes(output).size(), QSize(48, 32));
  }

  // Photoshop resources that are not whole would make the metadata step refuse the output's
  // whole metadata: they are left out, with a note, and the EXIF is written.
  void DamagedPhotoshopResourcesLeftOut() {
    const QString path = dir_.filePath(QStringLiteral("damaged.jpg"));
    QFile::remove(path);
    QVERIFY(!WriteFile(path, MakeJpeg(JpegFixture{})).isEmpty());
    AddMetadataBlocks(path);
    QByteArray jpeg = ReadFileBytes(path);
    // A resource that claims more data than there is.
    InsertAfterAppSegments(jpeg, {{0xED, Bytes("Photoshop 3.0\0"
                                               "8BIM\x03\xED\0\0\0\0\x40\0")}});
    QFile::remove(path);
    QVERIFY(!WriteFile(path, jpeg).isEmpty());

    EncodeOptions options;
    options.format = ImageFormat::kJpeg;
    options.metadata = ReadImageMetadata(ReadFileBytes(path));
    QVERIFY2(options.metadata.dropped.contains("Photoshop resources (damaged)"),
             qPrintable(options.metadata.dropped.join(';')));
    const Result<EncodedImage> encoded = EncodeImage(MakeCanvas(DecodeImageFile(path)), options);
    QVERIFY(encoded);
    QVERIFY2(encoded->notes.isEmpty(), qPrintable(encoded->notes.join(';')));
    QCOMPARE(SegmentsOf(encoded->bytes, 0xE1, "Exif").size(), 1);
  }

  // The resolution an input states is stated by every output format, stripped or not.
  void KeepsResolution_data() {
    QTest::addColumn<QString>("input");  // how the input states it
    QTest::addColumn<ImageFormat>("format");
    QTest::addColumn<bool>("strip");
    QTest::addColumn<QString>("expected");
    QTest::newRow("JFIF 144 dpi → JPEG")
        << "jfif-inch" << ImageFormat::kJpeg << false << "1 144 144";
    QTest::newRow("JFIF 144 dpi → JPEG, stripped")
        << "jfif-inch" << ImageFormat::kJpeg << true << "1 144 144";
    QTest::newRow("JFIF 144 dpi → PNG") << "jfif-inch" << ImageFormat::kPng << false << "1 144 144";
    QTest::newRow("JFIF 144 dpi → TIFF")
        << "jfif-inch" << ImageFormat::kTiff << true << "1 144 144";
    QTest::newRow("JFIF 144 dpi → WebP")
        << "jfif-inch" << ImageFormat::kWebp << false << "1 144 144";
    QTest::newRow("JFIF 144 dpi → WebP, stripped")
        << "jfif-inch" << ImageFormat::kWebp << true << "1 144 144";
    QTest::newRow("JFIF 144 dpi, camera EXIF → TIFF")
        << "jfif-inch exif" << ImageFormat::kTiff << false << "1 144 144";
    QTest::newRow("JFIF 72 per cm → JPEG") << "jfif-cm" << ImageFormat::kJpeg << false << "2 72 72";
    QTest::newRow("JFIF 1:2 aspect → JPEG")
        << "jfif-aspect" << ImageFormat::kJpeg << false << "0 1 2";
    QTest::newRow("EXIF 300 dpi → JPEG, stripped")
        << "exif" << ImageFormat::kJpeg << true << "1 300 300";
    QTest::newRow("EXIF 300 dpi → PNG") << "exif" << ImageFormat::kPng << false << "1 300 300";
    QTest::newRow("PNG 144 dpi → JPEG") << "png" << ImageFormat::kJpeg << false << "1 144 144";
    QTest::newRow("PNG 144 dpi → WebP, stripped")
        << "png" << ImageFormat::kWebp << true << "1 144 144";
  }

  void KeepsResolution() {
    QFETCH(QString, input);
    QFETCH(ImageFormat, format);
    QFETCH(bool, strip);
    QFETCH(QString, expected);
    const QString path =
        dir_.filePath(QStringLiteral("resolution.") +
                      (input == "png" ? QStringLiteral("png") : QStringLiteral("jpg")));
    QFile::remove(path);
    if (input == "png") {
      QImage image = Photo();
      image.setDotsPerMeterX(5669);  // 144 dpi
      image.setDotsPerMeterY(5669);
      QVERIFY(image.save(path, "png"));
    } else {
      JpegFixture fixture;
      // A camera's JFIF states the aspect only; its EXIF the resolution.
      const bool inch = input.startsWith("jfif-inch");
      fixture.density_unit = inch ? 1 : input == "jfif-cm" ? 2 : 0;
      fixture.x_density = inch ? 144 : input == "jfif-cm" ? 72 : 1;
      fixture.y_density = input == "jfif-aspect" ? 2 : fixture.x_density;
      QVERIFY(!WriteFile(path, MakeJpeg(fixture)).isEmpty());
      if (input == "jfif-inch exif") AddMetadataBlocks(path);
      if (input == "exif") {
        auto image = Exiv2::ImageFactory::open(Native(path));
        image->readMetadata();
        image->exifData()["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
        image->exifData()["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
        image->exifData()["Exif.Image.ResolutionUnit"] = uint16_t{2};
        image->writeMetadata();
      }
    }
    EncodeOptions options;
    options.format = format;
    options.metadata = ReadImageMetadata(ReadFileBytes(path));
    options.choice.strip_metadata = strip;
    const Result<EncodedImage> encoded = EncodeImage(MakeCanvas(DecodeImageFile(path)), options);
    QVERIFY2(encoded, qPrintable(encoded ? QString() : encoded.Why().detail));
    QVERIFY2(encoded->notes.isEmpty(), qPrintable(encoded->notes.join(';')));
    QCOMPARE(StatedResolution(encoded->bytes, format), expected);
  }

  // A gain map lies after the picture, which the output does not carry: the XMP that points to
  // it is left out with a note, the rest of the XMP stays.
  void LeavesOutTheGainMap() {
    const QString path = dir_.filePath(QStringLiteral("hdr.jpg"));
    QVERIFY(!WriteFile(path, MakeJpeg(JpegFixture{})).isEmpty());
    {
      Exiv2::XmpProperties::registerNs("http://ns.adobe.com/hdr-gain-map/1.0/", "hdrgm");
      auto image = Exiv2::ImageFactory::open(Native(path));
      image->readMetadata();
      image->xmpData()["Xmp.hdrgm.Version"] = "1.0";
      image->xmpData()["Xmp.dc.rights"] = "(c) Imarok photographer";
      image->writeMetadata();
    }
    EncodeOptions options;
    options.format = ImageFormat::kJpeg;
    options.metadata = ReadImageMetadata(ReadFileBytes(path));
    QCOMPARE(options.metadata.dropped,
             QStringList{QStringLiteral("the gain map (an image of its own after the picture)")});
    const Result<EncodedImage> encoded = EncodeImage(MakeCanvas(DecodeImageFile(path)), options);
    QVERIFY(encoded);
    const QByteArray& output = encoded->bytes;
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(output.constData()),
                                           long(output.size()));
    image->readMetadata();
    QVERIFY(image->xmpData().findKey(Exiv2::XmpKey("Xmp.hdrgm.Version")) == image->xmpData().end());
    QVERIFY(image->xmpData().findKey(Exiv2::XmpKey("Xmp.dc.rights")) != image->xmpData().end());
  }

 private:
  static QImage Photo() {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    return image;
  }

  QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(JpegPartsTest)
#include "jpeg_parts_test.moc"
