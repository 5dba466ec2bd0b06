#include "engine/image_codec.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "test_images.h"

namespace {

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<quint8>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray BigEndian(quint32 value) {
  QByteArray bytes(4, '\0');
  qToBigEndian(value, bytes.data());
  return bytes;
}

// A PNG signature and a valid IHDR chunk claiming the given size, then IEND: no pixel data.
QByteArray PngHeaderClaiming(quint32 width, quint32 height) {
  const QByteArray ihdr = "IHDR" + BigEndian(width) + BigEndian(height) +
                          QByteArray::fromHex("0806000000");  // 8 bit RGBA, not interlaced
  const QByteArray iend = "IEND";
  return QByteArray::fromHex("89504e470d0a1a0a") + BigEndian(13) + ihdr + BigEndian(Crc32(ihdr)) +
         BigEndian(0) + iend + BigEndian(Crc32(iend));
}

// Stored 24 x 12 with a red 8 x 6 block at the stored top-left, blue elsewhere, and EXIF
// orientation 6: shown upright it is 12 x 24 with the red block at the top right.
const QString kExifFixture = QStringLiteral(IMAROK_TEST_DATA "/exif_orientation_6.jpg");

bool IsBluish(QRgb pixel) { return qBlue(pixel) > 180 && qRed(pixel) < 80 && qGreen(pixel) < 80; }

}  // namespace

class ImageCodecTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(tmp_.isValid()); }

  void UndecodableBytesGiveNull_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text file") << QByteArray("width=10\nheight=20\nThis is no image.\n");
    QTest::newRow("png signature only") << QByteArray::fromHex("89504e470d0a1a0a");
    QTest::newRow("truncated png") << Encode(SolidImage(20, 20, Qt::red)).left(40);
  }
  void UndecodableBytesGiveNull() {
    QFETCH(QByteArray, bytes);
    const QImage image = BytesToBitmap(bytes);
    QVERIFY(image.isNull());
    QCOMPARE(ImageWidth(image), 0);
    QCOMPARE(ImageHeight(image), 0);
    QVERIFY(BitmapToPng(image).isEmpty());
  }

  void DecodesEncodedImages_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("jpg") << Encode(SolidImage(37, 21, QColor(200, 40, 30)), "jpg", 95)
                         << qRgb(200, 40, 30);
    QTest::newRow("png with alpha")
        << Encode(SolidImage(37, 21, QColor(10, 200, 30, 100))) << qRgba(10, 200, 30, 100);
  }
  void DecodesEncodedImages() {
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, expected);
    const QImage image = BytesToBitmap(bytes);
    QCOMPARE(ImageWidth(image), 37);
    QCOMPARE(ImageHeight(image), 21);
    QVERIFY(Near(PixelAt(image, 18, 10), expected, 4));
  }

  void PngRoundTripKeepsPixels() {
    QImage image = SolidImage(9, 7, QColor(0, 0, 255, 0));
    image.setPixel(3, 2, qRgba(255, 128, 0, 255));
    image.setPixel(8, 6, qRgba(20, 40, 60, 128));
    const QByteArray png = BitmapToPng(image);
    QVERIFY(IsPng(png));
    const QImage back = BytesToBitmap(png);
    QCOMPARE(back.size(), image.size());
    QCOMPARE(PixelAt(back, 3, 2), qRgba(255, 128, 0, 255));
    QCOMPARE(qAlpha(PixelAt(back, 0, 0)), 0);
    QCOMPARE(PixelAt(back, 8, 6), qRgba(20, 40, 60, 128));
  }

  // An opaque image is written without an alpha channel and every pixel comes back; one
  // translucent pixel, even the very last, keeps the alpha channel.
  void PngKeepsEveryPixel_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("last_alpha");
    QTest::newRow("opaque premultiplied") << int{QImage::Format_ARGB32_Premultiplied} << 255;
    QTest::newRow("opaque straight") << int{QImage::Format_ARGB32} << 255;
    QTest::newRow("no alpha channel") << int{QImage::Format_RGB32} << 255;
    QTest::newRow("last pixel translucent") << int{QImage::Format_ARGB32_Premultiplied} << 77;
  }
  void PngKeepsEveryPixel() {
    QFETCH(int, format);
    QFETCH(int, last_alpha);
    QImage image(23, 17, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        image.setPixel(x, y, qRgba((x * 11) & 0xFF, (y * 15) & 0xFF, (x * y) & 0xFF, 255));
      }
    }
    image.setPixel(22, 16, qRgba(200, 100, 50, last_alpha));
    image = image.convertToFormat(static_cast<QImage::Format>(format));
    const QImage back = BytesToBitmap(BitmapToPng(image));
    QCOMPARE(back.hasAlphaChannel(), last_alpha != 255);
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32),
             image.convertToFormat(QImage::Format_ARGB32));
  }

  void ProbesReadSize_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    const QByteArray png = Encode(SolidImage(33, 17, Qt::green));
    const QString path = WriteFile(tmp_.filePath(QStringLiteral("probe 33x17 图.png")), png);
    QVERIFY(!path.isEmpty());
    QTest::newRow("png content") << png << 33 << 17;
    QTest::newRow("jpg content") << Encode(SolidImage(40, 30, Qt::green), "jpg") << 40 << 30;
    QTest::newRow("path of an image file") << path.toUtf8() << 33 << 17;
    QTest::newRow("path up to the first zero byte")
        << path.toUtf8() + QByteArray(1, '\0') + "ignored" << 33 << 17;
    QTest::newRow("path of a missing file")
        << tmp_.filePath(QStringLiteral("missing.png")).toUtf8() << 0 << 0;
    QTest::newRow("empty") << QByteArray() << 0 << 0;
    QTest::newRow("text") << QByteArray("not an image") << 0 << 0;
  }
  void ProbesReadSize() {
    QFETCH(QByteArray, source);
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(ProbeImageWidth(source), width);
    QCOMPARE(ProbeImageHeight(source), height);
  }

  void ExifOrientationDecodesUpright() {
    const QByteArray bytes = ReadFileBytes(kExifFixture);
    QVERIFY(!bytes.isEmpty());
    const QImage image = BytesToBitmap(bytes);
    QCOMPARE(image.size(), QSize(12, 24));
    QVERIFY2(IsReddish(PixelAt(image, 9, 2)), "the stored top-left corner lands top right");
    QVERIFY(IsBluish(PixelAt(image, 2, 2)));
    QVERIFY(IsBluish(PixelAt(image, 9, 21)));
    QCOMPARE(DecodeImageFile(kExifFixture).size(), QSize(12, 24));

    QCOMPARE(ProbeImageWidth(bytes), 12);
    QCOMPARE(ProbeImageHeight(bytes), 24);
    QCOMPARE(ProbeImageWidth(kExifFixture.toUtf8()), 12);
    QCOMPARE(ProbeImageHeight(kExifFixture.toUtf8()), 24);
  }

  void OversizedImagesFailWithoutAllocating_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("100000 x 100000") << PngHeaderClaiming(100000, 100000);
    QTest::newRow("just above the pixel limit") << PngHeaderClaiming(16384, 8193);
  }
  void OversizedImagesFailWithoutAllocating() {
    QFETCH(QByteArray, bytes);
    QVERIFY(BytesToBitmap(bytes).isNull());
    const QString path = WriteFile(tmp_.filePath(QStringLiteral("huge.png")), bytes);
    QVERIFY(!path.isEmpty());
    QVERIFY(DecodeImageFile(path).isNull());
  }

  // A file is decoded by its content, whatever its name says.
  void DecodesFileByContent_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray jpg = Encode(SolidImage(13, 11, Qt::red), "jpg");
    QTest::newRow("jpg named .jpg") << QStringLiteral("a.jpg") << jpg;
    QTest::newRow("jpg named .png") << QStringLiteral("b.png") << jpg;
    QTest::newRow("png named .JPG")
        << QStringLiteral("c.JPG") << Encode(SolidImage(13, 11, Qt::red));
    QTest::newRow("no suffix") << QStringLiteral("d") << jpg;
  }
  void DecodesFileByContent() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = WriteFile(tmp_.filePath(name), bytes);
    QVERIFY(!path.isEmpty());
    QCOMPARE(DecodeImageFile(path).size(), QSize(13, 11));
    QCOMPARE(ProbeImageWidth(path.toUtf8()), 13);
  }

  void ReadFileBytesOfMissingFileIsEmpty() {
    QVERIFY(ReadFileBytes(QString()).isEmpty());
    QVERIFY(ReadFileBytes(tmp_.filePath(QStringLiteral("none.png"))).isEmpty());
    QVERIFY(ReadFileBytes(tmp_.path()).isEmpty());
  }

 private:
  QTemporaryDir tmp_;
};

QTEST_MAIN(ImageCodecTest)
#include "image_codec_test.moc"
