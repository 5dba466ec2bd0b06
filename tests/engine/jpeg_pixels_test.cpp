// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/jpeg_pixels.h"

#include <turbojpeg.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QTest>
#include <cstring>
#include <memory>

#include "engine/image_codec.h"
#include "test_images.h"

namespace {

// Every pixel its own colour, so that any difference in upsampling or colour conversion shows.
QImage NoisyPhoto(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  quint32 state = 777;
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      // Soft gradients with noise: both coders see photo-like data.
      line[x] = qRgb((x * 255 / width + (state >> 28)) & 0xFF, (y * 255 / height) & 0xFF,
                     ((x + y) + (state >> 26)) & 0xFF);
    }
  }
  return image;
}

QByteArray WithQt(const QImage& image, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

// libjpeg-turbo's own encoder, for the subsamplings Qt's writer does not make.
QByteArray WithTurboJpeg(const QImage& image, int subsampling, int flags = 0) {
  const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
  const std::unique_ptr<void, int (*)(void*)> compressor(tjInitCompress(), tjDestroy);
  unsigned char* raw = nullptr;
  unsigned long size = 0;
  if (tjCompress2(compressor.get(), pixels.constBits(), pixels.width(),
                  static_cast<int>(pixels.bytesPerLine()), pixels.height(), TJPF_BGRX, &raw, &size,
                  subsampling, 90, flags) != 0) {
    return {};
  }
  const QByteArray bytes(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(size));
  tjFree(raw);
  return bytes;
}

// The JFIF header's resolution set to `unit` (1 dots per inch, 2 per centimetre) and `density`.
QByteArray WithDensity(QByteArray jpeg, char unit, quint16 density) {
  const qsizetype jfif = jpeg.indexOf(QByteArray("JFIF\0", 5));
  if (jfif < 0) return {};
  jpeg[jfif + 7] = unit;
  for (const qsizetype at : {jfif + 8, jfif + 10}) {
    jpeg[at] = static_cast<char>(density >> 8);
    jpeg[at + 1] = static_cast<char>(density & 0xFF);
  }
  return jpeg;
}

QImage WithQtReader(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  return reader.read();
}

// The same image to the byte: format, resolution, profile and every byte of every row.
bool Identical(const QImage& a, const QImage& b) {
  if (a.format() != b.format() || a.size() != b.size() || a.dotsPerMeterX() != b.dotsPerMeterX() ||
      a.dotsPerMeterY() != b.dotsPerMeterY() || a.colorSpace() != b.colorSpace() ||
      a.textKeys() != b.textKeys()) {
    return false;
  }
  const auto row_bytes = static_cast<size_t>(a.width()) * a.depth() / 8;
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), row_bytes) != 0) return false;
  }
  return true;
}

bool EveryAlphaOpaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) != 0xFF) return false;
    }
  }
  return true;
}

}  // namespace

class JpegPixelsTest : public QObject {
  Q_OBJECT

 private slots:
  // Colour JPEGs decode straight to 32-bit RGB, exactly as Qt's reader decodes them; the others
  // are left to the reader (null here), and the codec's decode equals the reader's for all.
  void DecodesAsQtsReader_data() {
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<bool>("direct");
    const QImage photo = NoisyPhoto(101, 37);  // odd sides: partial blocks at both edges
    QImage p3 = photo;
    p3.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    QImage dpi300 = photo;
    dpi300.setDotsPerMeterX(11811);
    dpi300.setDotsPerMeterY(5906);
    QByteArray damaged = WithQt(photo);
    damaged.replace(damaged.size() / 2, 2,
                    QByteArray("\xFF\xD3", 2));  // a restart marker out of place

    QTest::newRow("Qt's writer, 4:2:0") << WithQt(photo) << true;
    QTest::newRow("progressive") << WithQt(photo, true) << true;
    QTest::newRow("4:4:4") << WithTurboJpeg(photo, TJSAMP_444) << true;
    QTest::newRow("4:2:2") << WithTurboJpeg(photo, TJSAMP_422) << true;
    QTest::newRow("4:4:0") << WithTurboJpeg(photo, TJSAMP_440) << true;
    QTest::newRow("4:1:1") << WithTurboJpeg(photo, TJSAMP_411) << true;
    QTest::newRow("Display P3 profile") << WithQt(p3) << true;
    QTest::newRow("resolution in dots per inch") << WithQt(dpi300) << true;
    QTest::newRow("resolution in dots per cm")
        << WithDensity(WithTurboJpeg(photo, TJSAMP_420), 2, 118) << true;
    QTest::newRow("greyscale") << WithTurboJpeg(photo, TJSAMP_GRAY) << false;
    QTest::newRow("damaged scan") << damaged << false;
    QTest::newRow("comment") << WithQt([&] {
      QImage commented = photo;
      commented.setText("Description", "a comment");
      return commented;
    }()) << true;
  }

  void DecodesAsQtsReader() {
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, direct);
    QVERIFY(!jpeg.isEmpty());
    const QImage expected = WithQtReader(jpeg);
    QVERIFY(!expected.isNull());
    const QImage decoded = DecodeJpegPixels(jpeg);
    QCOMPARE(!decoded.isNull(), direct);
    if (direct) {
      QVERIFY(EveryAlphaOpaque(decoded));
      // The reader's texts come from comments, which the codec leaves to the reader.
      if (expected.textKeys().isEmpty()) QVERIFY(Identical(decoded, expected));
    }
    QVERIFY(Identical(DecodeImageBytes(jpeg), expected));
  }

  void RefusesWhatIsNoJpeg_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("PNG") << Encode(SolidImage(8, 8, Qt::red));
    QTest::newRow("header only") << WithQt(NoisyPhoto(16, 16)).left(300);
  }

  void RefusesWhatIsNoJpeg() {
    QFETCH(QByteArray, bytes);
    QVERIFY(DecodeJpegPixels(bytes).isNull());
  }
};

QTEST_GUILESS_MAIN(JpegPixelsTest)
#include "jpeg_pixels_test.moc"
