// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/picture_stamp.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <limits>

#include "engine/image_codec.h"
#include "engine/stamping.h"
#include "test_images.h"

namespace {

// Checks how a picture is stamped onto a main image: its size, position, turning, repeats and what
// happens with bad input. Most tests go through encoded bytes: they stamp with PicToPic, decode
// the result and measure which pixels are no longer white. The random placement tests call
// StampPicture on a canvas instead, because they need to pass in a seeded generator.
// PlacementAnchors checks AnchorPosition against fixed points, and other tests then use that
// function to work out where a stamp should be.
bool IsGreen(QRgb p) { return qGreen(p) > 160 && qRed(p) < 100 && qBlue(p) < 100; }
// Compares exactly, so even a faint tint counts. On a white main image the bounding box of these
// pixels is the visible part of the overlay.
bool IsNotWhite(QRgb p) { return p != qRgb(255, 255, 255); }

// A green overlay with a red 4 x 4 marker at its top-left corner.
QImage MarkedOverlay(int width, int height) {
  QImage overlay = SolidImage(width, height, Qt::green);
  // The temporary painter ends with this statement, so painting is finished before the image is
  // returned.
  QPainter(&overlay).fillRect(0, 0, 4, 4, Qt::red);
  return overlay;
}

QImage StampBytes(const QImage& main, const QImage& overlay, int placement, int x, int y,
                  int zoom = 100, int rotate_flip = 0) {
  const QByteArray png =
      PicToPic(Encode(main), Encode(overlay), placement, x, y, zoom, 1, rotate_flip);
  // Output in another format becomes a null image, so it fails a size check instead of being
  // decoded unnoticed.
  return IsPng(png) ? DecodeImageBytes(png) : QImage();
}

}  // namespace

class PictureStampTest : public QObject {
  Q_OBJECT

 private slots:
  void ZoomScalesDownOnly_data() {
    QTest::addColumn<QSize>("overlay");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("drawn");
    // 301 * 50 / 100 is 150.5, which is cut to 150 and not rounded up.
    QTest::newRow("50 of 301 x 200") << QSize(301, 200) << 50 << QSize(150, 100);
    QTest::newRow("100 keeps 57") << QSize(57, 20) << 100 << QSize(57, 20);
    // A zoom above 100 acts as 100: the picture is never enlarged.
    QTest::newRow("250 keeps 57") << QSize(57, 20) << 250 << QSize(57, 20);
    QTest::newRow("33 rounds down") << QSize(10, 31) << 33 << QSize(3, 10);
    // 0.57 by 0.2 pixels cuts to zero, so nothing is drawn. The empty size stands for that outcome
    // here and for zooms of zero or less.
    QTest::newRow("1 of 57 is nothing") << QSize(57, 20) << 1 << QSize();
    QTest::newRow("0") << QSize(57, 20) << 0 << QSize();
    QTest::newRow("-20") << QSize(57, 20) << -20 << QSize();
  }
  void ZoomScalesDownOnly() {
    QFETCH(QSize, overlay);
    QFETCH(int, zoom);
    QFETCH(QSize, drawn);
    const QImage out =
        StampBytes(SolidImage(400, 300, Qt::white),
                   SolidImage(overlay.width(), overlay.height(), Qt::green), 0, 7, 9, zoom);
    QCOMPARE(out.size(), QSize(400, 300));
    const QRect box = BoundingBox(out, IsNotWhite);
    if (drawn.isEmpty()) {
      QVERIFY(box.isEmpty());
    } else {
      // The box checks size and position together: placement 0 puts the top-left corner at the
      // given x, y.
      QCOMPARE(box, QRect(QPoint(7, 9), drawn));
    }
  }

  // Calls PicToPic directly because StampBytes passes a zoom every time, which would hide the
  // default.
  void ZoomDefaultsTo100() {
    const QByteArray png = PicToPic(Encode(SolidImage(100, 100, Qt::white)),
                                    Encode(SolidImage(57, 20, Qt::green)), 0, 3, 4);
    QCOMPARE(BoundingBox(DecodeImageBytes(png), IsNotWhite), QRect(3, 4, 57, 20));
  }

  void PlacementAnchors_data() {
    QTest::addColumn<int>("placement");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("overlay");
    QTest::addColumn<QPoint>("top_left");
    // These sizes leave 101 - 50 = 51 pixels free. Centring gives 51 / 2 = 25, and the right and
    // bottom anchors give 51 - 5 = 46, with a margin of 5 pixels at the edges.
    const QSize c101(101, 101), o50(50, 50);
    QTest::newRow("0 at x, y") << 0 << c101 << o50 << QPoint(-7, 30);
    QTest::newRow("1 top left") << 1 << c101 << o50 << QPoint(5, 5);
    QTest::newRow("2 top centre") << 2 << c101 << o50 << QPoint(25, 5);
    QTest::newRow("3 top right") << 3 << c101 << o50 << QPoint(46, 5);
    // Sits 5 pixels above the true middle, at 25 - 5 = 20, unlike its counterpart on the left,
    // which stays at 25.
    QTest::newRow("4 middle right, lifted") << 4 << c101 << o50 << QPoint(46, 20);
    QTest::newRow("5 bottom right") << 5 << c101 << o50 << QPoint(46, 46);
    QTest::newRow("6 bottom centre") << 6 << c101 << o50 << QPoint(25, 46);
    QTest::newRow("7 bottom left") << 7 << c101 << o50 << QPoint(5, 46);
    QTest::newRow("8 middle left") << 8 << c101 << o50 << QPoint(5, 25);
    QTest::newRow("9 centre") << 9 << c101 << o50 << QPoint(25, 25);
    // (100 - 151) / 2 is -25.5, which is cut towards zero to -25. The overlay then hangs over both
    // sides, while the top margin of 5 still holds.
    QTest::newRow("2 wider than the image")
        << 2 << QSize(100, 60) << QSize(151, 20) << QPoint(-25, 5);
    QTest::newRow("9 wider, taller") << 9 << QSize(100, 60) << QSize(151, 71) << QPoint(-25, -5);
    // Placements outside the known range go to a fixed 10, 10 and ignore x and y.
    QTest::newRow("12 falls back") << 12 << c101 << o50 << QPoint(10, 10);
    QTest::newRow("-1 falls back") << -1 << c101 << o50 << QPoint(10, 10);
  }
  void PlacementAnchors() {
    QFETCH(int, placement);
    QFETCH(QSize, canvas);
    QFETCH(QSize, overlay);
    QFETCH(QPoint, top_left);
    // Every row passes x = -7 and y = 30, but only placement 0 may use them, so an anchor that let
    // them in would miss its point.
    QCOMPARE(AnchorPosition(placement, canvas, overlay, -7, 30), top_left);

    // Drawn there: a marker column 30 pixels in shows where the overlay's left edge fell.
    QImage marked = SolidImage(overlay.width(), overlay.height(), Qt::green);
    QPainter(&marked).fillRect(30, 0, 1, overlay.height(), Qt::red);
    const QImage out = StampBytes(SolidImage(canvas.width(), canvas.height(), Qt::white), marked,
                                  placement, -7, 30);
    // Only the part inside the main image can be seen. For placement 0 the overlay spans x from -7
    // to 42, which leaves a box 43 pixels wide starting at 0.
    const QRect expected = QRect(top_left, overlay).intersected(QRect(QPoint(), canvas));
    QCOMPARE(BoundingBox(out, IsNotWhite), expected);
    // The clipped box starts at 0 for any negative left edge, so the marker tells them apart: with
    // the edge at -25 it must appear at x = 5.
    QCOMPARE(BoundingBox(out, IsReddish).left(), top_left.x() + 30);
  }

  void FarAwayPictureDrawsNothing_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // At this limit, x plus the overlay's width no longer fits in an int, so the position must be
    // handled without that sum wrapping back into view.
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    QTest::newRow("largest") << kMax << kMax;
    QTest::newRow("smallest") << kMin << kMin;
    // The nearest position that is fully outside: columns -57 to -1 and rows -20 to -1.
    QTest::newRow("just left and above") << -57 << -20;
  }
  void FarAwayPictureDrawsNothing() {
    QFETCH(int, x);
    QFETCH(int, y);
    const QImage out =
        StampBytes(SolidImage(100, 60, Qt::white), SolidImage(57, 20, Qt::green), 0, x, y);
    QCOMPARE(out.size(), QSize(100, 60));
    QVERIFY(BoundingBox(out, IsNotWhite).isEmpty());
  }

  // The repeat count is held between 1 and 9, so 0 and -3 still draw once and 20 draws nine times.
  void RandomPlacementRepeatIsClamped_data() {
    QTest::addColumn<int>("repeat");
    QTest::addColumn<int>("draws");
    QTest::newRow("0") << 0 << 1;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("-3") << -3 << 1;
    QTest::newRow("5") << 5 << 5;
    QTest::newRow("9") << 9 << 9;
    QTest::newRow("20") << 20 << 9;
  }
  void RandomPlacementRepeatIsClamped() {
    QFETCH(int, repeat);
    QFETCH(int, draws);
    // A faint overlay darkens its anchor a little more with every draw on it; the anchors of a
    // 20 x 20 overlay on 101 x 101 do not overlap, so the darkness of each counts its draws.
    const QImage overlay = SolidImage(20, 20, QColor(0, 0, 0, 40));
    QVector<int> grey_after;  // grey level of white after k draws
    QImage probe = MakeCanvas(SolidImage(20, 20, Qt::white));
    // The level is read before each draw, so index 0 is untouched white at 255 and index 1 is 215
    // after one draw of alpha 40. The table runs to 9 because all draws may land on the same
    // anchor.
    for (int k = 0; k <= 9; ++k) {
      grey_after.append(qRed(PixelAt(probe, 10, 10)));
      QPainter(&probe).drawImage(0, 0,
                                 overlay.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    for (quint32 seed : {1u, 7u, 2024u}) {
      QImage canvas = MakeCanvas(SolidImage(101, 101, Qt::white));
      QRandomGenerator random(seed);
      // Placement 10 picks an anchor at random for each draw, taking its choices from the
      // generator passed in.
      StampPicture(canvas, overlay, PictureStamp{10, 0, 0, 100, repeat, 0}, random);
      int total = 0;
      for (int anchor = 1; anchor <= 9; ++anchor) {
        const QPoint at = AnchorPosition(anchor, canvas.size(), overlay.size(), 0, 0);
        // Samples the middle of the 20 x 20 stamp and looks up how many draws give that grey. A
        // level not in the table gives -1, which the next check rejects.
        const int k = grey_after.indexOf(qRed(PixelAt(canvas, at.x() + 10, at.y() + 10)));
        QVERIFY2(k >= 0, "unexpected grey level");
        total += k;
      }
      // The nine anchors together must account for every draw, so one that landed elsewhere would
      // leave the total short.
      QCOMPARE(total, draws);
    }
  }

  void SeededRandomPlacementIsRepeatable() {
    const QImage overlay = MarkedOverlay(20, 20);
    QImage first = MakeCanvas(SolidImage(101, 101, Qt::white));
    QImage second = first.copy();
    // Two generators with the same seed, because a shared one would have moved on after the first
    // stamping and given the second other anchors.
    QRandomGenerator a(99), b(99);
    StampPicture(first, overlay, PictureStamp{10, 0, 0, 100, 4, 0}, a);
    StampPicture(second, overlay, PictureStamp{10, 0, 0, 100, 4, 0}, b);
    QCOMPARE(first, second);
    // The images would also be equal if neither had been drawn on.
    QVERIFY(CountPixels(first, first.rect(), IsGreen) > 0);
  }

  void RotateFlipTurnsBeforeScaling_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QSize>("drawn");
    QTest::addColumn<QPoint>("marker");  // corner where the stored top-left lands
    // The overlay is not square, so a quarter turn shows in the size as well as in the marker's
    // corner.
    const QSize wide(40, 10), tall(10, 40);
    QTest::newRow("0 unchanged") << 0 << wide << QPoint(0, 0);
    QTest::newRow("1 turned 90") << 1 << tall << QPoint(1, 0);
    QTest::newRow("2 turned 180") << 2 << wide << QPoint(1, 1);
    QTest::newRow("3 turned 270") << 3 << tall << QPoint(0, 1);
    QTest::newRow("4 mirrored") << 4 << wide << QPoint(1, 0);
    // Turning comes first: 90 degrees clockwise takes the marker to the top right, and mirroring
    // left to right brings it back to the top left.
    QTest::newRow("5 turned 90, mirrored") << 5 << tall << QPoint(0, 0);
    QTest::newRow("6 turned 180, mirrored") << 6 << wide << QPoint(0, 1);
    QTest::newRow("7 turned 270, mirrored") << 7 << tall << QPoint(1, 1);
    QTest::newRow("8 unknown code") << 8 << wide << QPoint(0, 0);
  }
  void RotateFlipTurnsBeforeScaling() {
    QFETCH(int, code);
    QFETCH(QSize, drawn);
    QFETCH(QPoint, marker);
    const QImage out =
        StampBytes(SolidImage(100, 100, Qt::white), MarkedOverlay(40, 10), 0, 20, 30, 100, code);
    const QRect box(QPoint(20, 30), drawn);
    QCOMPARE(BoundingBox(out, IsNotWhite), box);
    // One pixel in from the corner falls well inside the 4 x 4 marker. For code 1 the box covers x
    // 20 to 29, so the sample is at 28, 31.
    const QPoint corner(marker.x() ? box.right() - 1 : box.left() + 1,
                        marker.y() ? box.bottom() - 1 : box.top() + 1);
    QVERIFY2(IsReddish(PixelAt(out, corner.x(), corner.y())), "marker in the wrong corner");

    // Scaled and placed by the turned size.
    const QImage half =
        StampBytes(SolidImage(100, 100, Qt::white), MarkedOverlay(40, 10), 9, 0, 0, 50, code);
    // Turned by 90, the half-size overlay is 5 x 20 and centres at 47, 40. Placing it by its
    // stored shape would give 40, 47.
    const QSize half_size = drawn / 2;
    QCOMPARE(BoundingBox(half, IsNotWhite),
             QRect(AnchorPosition(9, QSize(100, 100), half_size, 0, 0), half_size));
  }

  void TransparentOverlayShowsMainImage() {
    QImage overlay = SolidImage(20, 20, QColor(0, 0, 0, 0));
    QPainter(&overlay).fillRect(0, 0, 10, 20, Qt::green);
    // Stamped at 5, 5, the green half covers x 5 to 14 and the clear half 15 to 24, so the samples
    // at 8 and 20 fall in one half each.
    const QImage out = StampBytes(SolidImage(50, 50, Qt::white), overlay, 0, 5, 5);
    QVERIFY(IsGreen(PixelAt(out, 8, 10)));
    QCOMPARE(PixelAt(out, 20, 10), qRgb(255, 255, 255));
  }

  void MissingOverlayKeepsMainImage_data() {
    QTest::addColumn<QByteArray>("overlay");
    QTest::newRow("missing file") << ReadFileBytes(QStringLiteral("/nonexistent/imarok/logo.png"));
    QTest::newRow("text") << QByteArray("not a picture");
  }
  void MissingOverlayKeepsMainImage() {
    QFETCH(QByteArray, overlay);
    QImage main = SolidImage(30, 20, QColor(0, 0, 255, 0));
    main.setPixel(4, 4, qRgba(200, 100, 50, 255));
    // Premultiplied storage would not preserve such a pixel: at alpha 60 a green of 100 is stored
    // as 24 and comes back as 102.
    main.setPixel(5, 5, qRgba(200, 100, 50, 60));
    const QByteArray png = PicToPic(Encode(main), overlay, 1, 0, 0);
    QVERIFY(IsPng(png));
    QVERIFY(SamePixels(DecodeImageBytes(png), main));
  }

  void UndecodableMainGivesEmpty_data() {
    QTest::addColumn<QByteArray>("main");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not an image");
  }
  // A bad main image gives empty bytes, whereas a bad overlay still gives back the main image as
  // PNG.
  void UndecodableMainGivesEmpty() {
    QFETCH(QByteArray, main);
    QVERIFY(PicToPic(main, Encode(SolidImage(5, 5, Qt::red)), 0, 0, 0).isEmpty());
  }
};

QTEST_MAIN(PictureStampTest)
#include "picture_stamp_test.moc"
