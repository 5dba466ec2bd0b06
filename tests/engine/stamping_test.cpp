// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/stamping.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include "engine/image_codec.h"
#include "engine/picture_stamp.h"
#include "engine/text_stamp.h"
#include "test_images.h"

namespace {

// A main image with colour everywhere, and a half-transparent and a transparent corner.
QImage MainImage() {
  QImage image(160, 120, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    // The channels stay within a byte: x reaches 159, y * 2 reaches 238, and 255 - x falls no
    // lower than 96.
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x, y * 2, 255 - x));
  }
  QPainter painter(&image);
  // Source mode replaces pixels, alpha included. In the painter's default mode the transparent
  // fill would change nothing and the half-transparent one would blend into a corner that stays
  // opaque.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(120, 0, 40, 30, QColor(30, 200, 90, 120));
  painter.fillRect(0, 90, 40, 30, Qt::transparent);
  return image;
}

QImage Overlay() {
  QImage overlay(30, 12, QImage::Format_ARGB32);
  for (int y = 0; y < overlay.height(); ++y) {
    for (int x = 0; x < overlay.width(); ++x) {
      // The first five columns are clear; from there alpha climbs from 105 at x = 5 to 225 at x =
      // 29, so the stamps blend at many strengths.
      overlay.setPixel(x, y, qRgba(255 - 8 * x, 20 * y, 100, x < 5 ? 0 : 80 + 5 * x));
    }
  }
  return overlay;
}

}  // namespace

class StampingTest : public QObject {
  Q_OBJECT

 private slots:
  void MakeCanvasKeepsSizeAndTransparency() {
    const QImage main = MainImage();
    const QImage canvas = MakeCanvas(DecodeImageBytes(Encode(main)));
    QCOMPARE(canvas.format(), QImage::Format_ARGB32_Premultiplied);
    QVERIFY(SamePixels(canvas, main));
    QVERIFY(MakeCanvas(QImage()).isNull());
  }

  // Chaining the byte level gives, pixel for pixel, what the value level draws on one canvas.
  void LevelsAgree_data() {
    QTest::addColumn<QByteArray>("main");
    QTest::newRow("png with alpha") << Encode(MainImage());
    // Both levels start from these same bytes, so what JPEG coding loses here cannot set them
    // apart.
    QTest::newRow("jpg") << Encode(MainImage().convertToFormat(QImage::Format_RGB32), "jpg", 80);
  }
  void LevelsAgree() {
    QFETCH(QByteArray, main);
    const QByteArray overlay = Encode(Overlay());
    const QString family = QStringLiteral("WenQuanYi Micro Hei");
    // The last text starts at (140, 110) on a 160 × 120 image, with only 20 × 10 pixels left for
    // it, so drawing at the border is compared too.
    const TextStamp texts[] = {
        {family, 28, 0x0000FF, 0, 255, -1, QStringLiteral("Imarok 示例"), 4, 2},
        {QStringLiteral("微软雅黑"), 20, 0xFF8000, 3, 140, 4, QStringLiteral("两行\nlines"), 90,
         60},
        {family, 18, 0x00FF00, 12, 200, 1, QStringLiteral("edge"), 140, 110},
    };
    const PictureStamp pictures[] = {
        {0, 100, 5, 100, 1, 0},
        {3, 0, 0, 60, 1, 1},
        {9, 0, 0, 250, 1, 6},
        {0, -10, 100, 77, 1, 0},
    };

    QByteArray chained = main;
    chained = TxtToPic(chained, texts[0].family, texts[0].size, texts[0].colour, texts[0].style,
                       texts[0].opacity, texts[0].hint, texts[0].text, texts[0].x, texts[0].y);
    for (const PictureStamp& p : pictures) {
      chained = PicToPic(chained, overlay, p.placement, p.x, p.y, p.zoom, p.repeat, p.rotate_flip);
    }
    for (const TextStamp& t : {texts[1], texts[2]}) {
      chained = TxtToPic(chained, t.family, t.size, t.colour, t.style, t.opacity, t.hint, t.text,
                         t.x, t.y);
    }

    // Here nothing is encoded between stamps. The order must match the chain above (one text, the
    // pictures, two texts): the stamps are partly translucent, so where they overlap another order
    // could change the pixels.
    QImage canvas = MakeCanvas(DecodeImageBytes(main));
    StampText(canvas, texts[0]);
    const QImage decoded_overlay = DecodeImageBytes(overlay);
    QRandomGenerator unused_random;  // no random placement among them
    for (const PictureStamp& p : pictures) StampPicture(canvas, decoded_overlay, p, unused_random);
    StampText(canvas, texts[1]);
    StampText(canvas, texts[2]);

    const QImage chained_image = DecodeImageBytes(chained);
    QCOMPARE(chained_image.size(), canvas.size());
    // Without this check the test would also pass if neither level drew anything.
    QVERIFY(!SamePixels(canvas, MakeCanvas(DecodeImageBytes(main))));
    QVERIFY(SamePixels(chained_image, canvas));
  }
};

QTEST_MAIN(StampingTest)
#include "stamping_test.moc"
