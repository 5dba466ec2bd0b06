// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/reduced_decode.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "engine/image_codec.h"
#include "engine/jpeg_pixels.h"
#include "engine/prepared_layers.h"
#include "engine/stamped_thumbnail.h"
#include "test_images.h"

namespace {

// A JPEG of four coloured quarters (red, green / blue, white), with an EXIF orientation when
// `orientation` is not 0.
QByteArray QuarterJpeg(const QSize& size, int orientation) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  // The right and lower quarters take what integer halving leaves, so the whole image is filled:
  // 101 × 75 gives w = 50 and h = 37, and the last quarter is 51 × 38. A gap would show unset
  // pixels, as the constructor does not clear them.
  const int w = size.width() / 2, h = size.height() / 2;
  painter.fillRect(0, 0, w, h, Qt::red);
  painter.fillRect(w, 0, size.width() - w, h, Qt::green);
  painter.fillRect(0, h, w, size.height() - h, Qt::blue);
  painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
  painter.end();
  QByteArray jpeg = Encode(image, "jpeg", 95);
  if (orientation == 0) return jpeg;
  // APP1 "Exif": a little-endian TIFF header and one IFD entry, Orientation (0x0112, SHORT).
  QByteArray exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
  // The orientation goes in the low byte of a four-byte value field, as the header is
  // little-endian; the last four zeros are the offset of the next IFD, meaning there is none.
  exif.append(char(orientation)).append(QByteArray(3, '\0')).append(QByteArray(4, '\0'));
  QByteArray segment("\xFF\xE1");
  // The segment length is big-endian, unlike the TIFF data, and counts its own two bytes: 24 + 4 +
  // 4 = 32 bytes of exif give 34, written 0x00 0x22.
  segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xFF)).append(exif);
  // APP1 goes right after the two-byte start-of-image marker, ahead of what the encoder wrote
  // next.
  return jpeg.left(2) + segment + jpeg.mid(2);
}

// The colour at a point given as a fraction of each side.
QRgb At(const QImage& image, double fx, double fy) {
  // Truncates, so fractions must stay below 1: at 13 × 10, 0.75 reads (9, 7), while 1.0 would ask
  // for column 13, outside the image.
  return image.pixel(int(fx * image.width()), int(fy * image.height()));
}

// JPEG's colours near the quarters' edges blur a little; the quarters differ by far more.
constexpr int kTolerance = 40;

}  // namespace

class ReducedDecodeTest : public QObject {
  Q_OBJECT

 private slots:
  void JpegScaledSizes_data() {
    QTest::addColumn<int>("denominator");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("whole") << 1 << QSize(101, 75);
    QTest::newRow("half, odd sides rounded up") << 2 << QSize(51, 38);
    QTest::newRow("quarter") << 4 << QSize(26, 19);
    // Sides round up even below a half: 101 / 8 = 12.625 gives 13 and 75 / 8 = 9.375 gives 10.
    QTest::newRow("eighth") << 8 << QSize(13, 10);
    QTest::newRow("not a DCT scale") << 3 << QSize();
  }
  void JpegScaledSizes() {
    QFETCH(int, denominator);
    QFETCH(QSize, expected);
    const QImage image = DecodeJpegPixelsScaled(QuarterJpeg(QSize(101, 75), 0), denominator);
    // A null image reports 0 × 0 while a default QSize is -1 × -1, so the row's invalid size is
    // mapped before comparing.
    QCOMPARE(image.size(), expected.isValid() ? expected : QSize(0, 0));
    // Reached with a null image only in the row that expects one; it has no pixels to sample.
    if (image.isNull()) return;
    QVERIFY(Near(At(image, 0.25, 0.25), qRgb(255, 0, 0), kTolerance));
    QVERIFY(Near(At(image, 0.75, 0.75), qRgb(255, 255, 255), kTolerance));
  }

  // Every EXIF orientation turns the reduced decode as the whole decode is turned.
  void TurnsAsTheWholeDecode_data() {
    QTest::addColumn<int>("orientation");
    for (int orientation = 0; orientation <= 8; ++orientation) {
      QTest::addRow("orientation %d", orientation) << orientation;
    }
  }
  void TurnsAsTheWholeDecode() {
    QFETCH(int, orientation);
    const QByteArray jpeg = QuarterJpeg(QSize(320, 160), orientation);
    const QImage whole = DecodeImageBytes(jpeg);
    const Result<ReducedDecode> reduced = DecodeReducedWithReason(jpeg, QSize(20, 20));
    QVERIFY(reduced);
    // Orientations 5 to 8 swap the sides; a photo twice as wide as high makes a missed swap show
    // in its size.
    QCOMPARE(whole.size(), orientation >= 5 ? QSize(160, 320) : QSize(320, 160));
    QCOMPARE(reduced->full, whole.size());
    QCOMPARE(reduced->image.size(), whole.size() / 8);  // the smallest that covers 20 × 20
    // Samples the middle of each quarter. The four colours differ, so a wrong turn or mirroring
    // puts a wrong colour at one of these points at least.
    for (const double fx : {0.25, 0.75}) {
      for (const double fy : {0.25, 0.75}) {
        QVERIFY2(Near(At(reduced->image, fx, fy), At(whole, fx, fy), kTolerance),
                 qPrintable(QStringLiteral("at %1, %2").arg(fx).arg(fy)));
      }
    }
  }

  void TakesTheSmallestScaleThatCovers_data() {
    QTest::addColumn<QSize>("at_least");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("an eighth covers") << QSize(40, 20) << QSize(40, 20);
    // One pixel more than the eighth's height of 20 rules that scale out, though its width of 40
    // would do: both sides must be covered.
    QTest::newRow("the height wants a quarter") << QSize(40, 21) << QSize(80, 40);
    QTest::newRow("a half") << QSize(100, 50) << QSize(160, 80);
    QTest::newRow("larger than the photo: whole") << QSize(400, 400) << QSize(320, 160);
  }
  void TakesTheSmallestScaleThatCovers() {
    QFETCH(QSize, at_least);
    QFETCH(QSize, expected);
    const Result<ReducedDecode> reduced =
        DecodeReducedWithReason(QuarterJpeg(QSize(320, 160), 0), at_least);
    QVERIFY(reduced);
    QCOMPARE(reduced->image.size(), expected);
    QCOMPARE(reduced->full, QSize(320, 160));
  }

  void OtherImagesAreShrunkAndFailuresKeepTheirReason() {
    const Result<ReducedDecode> png =
        DecodeReducedWithReason(Encode(SolidImage(400, 100, Qt::red)), QSize(50, 50));
    QVERIFY(png);
    QCOMPARE(png->full, QSize(400, 100));
    // The height decides: 100 shrinks to 50 and the width follows to 200, which covers 50 × 50 and
    // keeps the shape.
    QCOMPARE(png->image.size(), QSize(200, 50));
    const QByteArray cut = QuarterJpeg(QSize(320, 160), 0).left(400);
    const Result<ReducedDecode> truncated = DecodeReducedWithReason(cut, QSize(20, 20));
    const Result<QImage> whole = DecodeImageBytesWithReason(cut);
    QVERIFY(!truncated && !whole);
    QCOMPARE(truncated.Why().kind, whole.Why().kind);
    QVERIFY(!DecodeReducedWithReason(QByteArray("not a photo"), QSize(20, 20)));
  }

  // The layers are placed at the photo's full size and drawn onto the reduced decode at its scale;
  // the cut layers are the full size's.
  void ThumbnailsPlaceLayersAtTheFullSize() {
    QTemporaryDir dir;
    const QString photo = WriteFile(dir.filePath(QStringLiteral("photo.jpg")),
                                    Encode(SolidImage(800, 600, Qt::white), "jpeg", 95));
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(SolidImage(100, 100, Qt::red).save(logo));
    PassLayer inside;
    inside.kind = PassLayer::Kind::kPicture;
    inside.picture_path = logo;
    inside.picture = PictureStamp{0, 100, 200, 100, 1, 0};
    PassLayer mostly_off = inside;
    // 760 + 100 = 860 passes the right edge at 800, so 40 of the logo's columns stay in the photo
    // and 60 are cut.
    mostly_off.picture.x = 760;
    const PreparedLayers layers({inside, mostly_off});
    const Result<StampedThumbnail> thumbnail =
        StampThumbnail({photo, ImageFormat::kPng}, layers, QSize(200, 140));
    QVERIFY(thumbnail);
    QCOMPARE(thumbnail->full, QSize(800, 600));
    // An eighth, 100 × 75, would be too small; a quarter is the smallest of the scales that covers
    // 200 × 140.
    QCOMPARE(thumbnail->image.size(), QSize(200, 150));
    QCOMPARE(thumbnail->cut.size(), 1);
    QCOMPARE(thumbnail->cut[0].index, 1);
    QVERIFY(!thumbnail->cut[0].off_canvas);
    // The logo at (100, 200)-(199, 299) full size is at (25, 50)-(49, 74) a quarter the size.
    QVERIFY(IsReddish(thumbnail->image.pixel(37, 62)));
    QVERIFY(!IsReddish(thumbnail->image.pixel(20, 62)));
    QVERIFY(!IsReddish(thumbnail->image.pixel(37, 80)));
    // The cut logo's remaining columns, 760-799 at full size, land at 190-199 here.
    QVERIFY(IsReddish(thumbnail->image.pixel(195, 62)));

    const Result<StampedThumbnail> missing =
        StampThumbnail({dir.filePath(QStringLiteral("gone.jpg"))}, layers, QSize(200, 140));
    QVERIFY(!missing);
    QCOMPARE(missing.Why().detail, QStringLiteral("no such file"));
  }
};

QTEST_MAIN(ReducedDecodeTest)
#include "reduced_decode_test.moc"
