#include "engine/canvas_memory.h"

#include <QColorSpace>
#include <QTest>

#include "engine/jpeg_pixels.h"
#include "test_images.h"

class CanvasMemoryTest : public QObject {
  Q_OBJECT

 private slots:
  // A released image's block serves the next one, which starts with fresh metadata; while an
  // image holds the block, or the next is larger, another block is used.
  void ReusesTheReleasedBlock() {
    CanvasMemory memory;
    QImage first = memory.Image(QSize(64, 32), QImage::Format_RGB32);
    QVERIFY(!first.isNull());
    const uchar* block = first.constBits();
    first.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    first.setDotsPerMeterX(1);
    QImage while_held = memory.Image(QSize(64, 32), QImage::Format_RGB32);
    QVERIFY(while_held.constBits() != block);
    first = QImage();

    const QImage smaller = memory.Image(QSize(32, 16), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(smaller.constBits(), block);
    QCOMPARE(smaller.format(), QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!smaller.colorSpace().isValid());
    QCOMPARE(smaller.dotsPerMeterX(), QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX());
  }

  // Photos decoded one after the other into the same memory come out as decoded alone.
  void DecodesOverThePreviousPhoto() {
    QImage red = SolidImage(40, 30, Qt::red, QImage::Format_RGB32);
    red.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QByteArray first = Encode(red, "jpeg", 90);
    const QByteArray second =
        Encode(SolidImage(40, 30, Qt::blue, QImage::Format_RGB32), "jpeg", 90);
    CanvasMemory memory;
    QImage decoded_first = DecodeJpegPixels(first, &memory);
    QCOMPARE(decoded_first, DecodeJpegPixels(first));
    QCOMPARE(decoded_first.colorSpace(), red.colorSpace());
    const uchar* block = decoded_first.constBits();
    QImage decoded_second = DecodeJpegPixels(second, &memory);  // the first still holds the block
    QVERIFY(decoded_second.constBits() != block);
    decoded_second = QImage();
    decoded_first = QImage();
    decoded_second = DecodeJpegPixels(second, &memory);
    QCOMPARE(decoded_second.constBits(), block);
    QCOMPARE(decoded_second, DecodeJpegPixels(second));
    QVERIFY(!decoded_second.colorSpace().isValid());
  }

  // An image may outlive the memory it came from.
  void ImageOutlivesTheMemory() {
    QImage image;
    {
      CanvasMemory memory;
      image = memory.Image(QSize(16, 16), QImage::Format_RGB32);
    }
    image.fill(Qt::green);
    QCOMPARE(image.pixel(15, 15), QColor(Qt::green).rgb());
  }
};

QTEST_GUILESS_MAIN(CanvasMemoryTest)
#include "canvas_memory_test.moc"
