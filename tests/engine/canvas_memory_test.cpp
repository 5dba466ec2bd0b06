// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/canvas_memory.h"

#include <QColorSpace>
#include <QTest>
#include <limits>
#include <memory>
#include <utility>

#include "engine/jpeg_pixels.h"
#include "engine/large_memory.h"
#include "test_images.h"

class CanvasMemoryTest : public QObject {
  Q_OBJECT

 private slots:
  // Large buffers come zeroed and writable, small and large alike; a size no system can map is
  // refused, not crashed on.
  void LargeMemoryIsZeroedAndWritable_data() {
    QTest::addColumn<qsizetype>("bytes");
    QTest::newRow("nothing") << qsizetype{0};
    QTest::newRow("below a large page") << qsizetype{100'000};
    QTest::newRow("a large page and a bit") << (qsizetype{2} << 20) + 5;
    QTest::newRow("a 1080p canvas") << qsizetype{1920} * 1080 * 4;
  }
  void LargeMemoryIsZeroedAndWritable() {
    QFETCH(qsizetype, bytes);
    const LargeMemory memory = AllocateLargeMemory(static_cast<size_t>(bytes));
    QVERIFY(memory);
    for (qsizetype i = 0; i < bytes; i += 4093) QCOMPARE(memory.get()[i], uchar{0});
    if (bytes > 0) {
      memory.get()[bytes - 1] = 0xAB;
      QCOMPARE(memory.get()[bytes - 1], uchar{0xAB});
    }
    QVERIFY(!AllocateLargeMemory(std::numeric_limits<size_t>::max() - 100));
  }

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

  // A copy owns its pixels and metadata; two blocks serve copies in turn (one shown while the
  // next is drawn), a third copy while both are lent is a plain one, and a copy may outlive the
  // memory that made it.
  void CopiesTakeTurnsInTwoBlocks() {
    QImage image = SolidImage(40, 30, Qt::green, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3000);
    image.setText(QStringLiteral("Comment"), QStringLiteral("kept"));
    auto memory = std::make_unique<CanvasMemory>(2);
    QImage shown = memory->CopyOf(image);
    QCOMPARE(shown, image);
    QCOMPARE(shown.dotsPerMeterX(), 3000);
    QCOMPARE(shown.text(QStringLiteral("Comment")), QStringLiteral("kept"));
    const uchar* first = shown.constBits();
    shown.setPixel(0, 0, 0);
    QCOMPARE(shown.constBits(), first);  // drawn on in place
    QCOMPARE(image.pixel(0, 0), QColor(Qt::green).rgb());

    QImage drawn = memory->CopyOf(image);
    const uchar* second = drawn.constBits();
    QVERIFY(second != first);
    const QImage third = memory->CopyOf(image);  // both lent
    QVERIFY(third.constBits() != first && third.constBits() != second);
    QCOMPARE(third, image);
    QCOMPARE(memory->SpareBytes(), 0);
    shown = std::exchange(drawn, QImage());
    QCOMPARE(memory->SpareBytes(), image.sizeInBytes());
    drawn = memory->CopyOf(image);
    QCOMPARE(drawn.constBits(), first);

    shown = QImage();
    memory->Clear();
    QCOMPARE(memory->SpareBytes(), 0);
    memory.reset();
    QCOMPARE(drawn, image);  // still valid; freed when it goes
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
