// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/fit_geometry.h"

#include <QTest>

// Checks a pair of opposite mappings: FitCentred places a picture in an area, shrinking it if
// needed, and AreaToPicture takes a point of the area back to a picture pixel, or to nothing
// outside the picture. The 200 × 100 and 800 × 150 pictures appear in both tables with the same
// 400 × 300 area, so the rectangles expected in the first give the offsets and scale behind the
// second.
class FitGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  void PlacesCentredAndShrunk_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("smaller: centred, not enlarged")
        << QSize(200, 100) << QSize(400, 300) << QRect(100, 100, 200, 100);
    QTest::newRow("same size") << QSize(400, 300) << QSize(400, 300) << QRect(0, 0, 400, 300);
    // Scale 400 / 800 = 0.5 makes the height 75; the top is (300 - 75) / 2 = 112.5, with the half
    // dropped.
    QTest::newRow("wider: shrunk to the width")
        << QSize(800, 150) << QSize(400, 300) << QRect(0, 112, 400, 75);
    QTest::newRow("taller: shrunk to the height")
        << QSize(100, 600) << QSize(400, 300) << QRect(175, 0, 50, 300);
    QTest::newRow("one direction too large")
        << QSize(500, 10) << QSize(400, 300) << QRect(0, 146, 400, 8);
    // Scale 0.04 would leave a height of 0.04, so it is held at 1; the top is 149.5, cut to 149.
    QTest::newRow("sliver keeps one pixel")
        << QSize(10000, 1) << QSize(400, 300) << QRect(0, 149, 400, 1);
    // A default QSize is -1 × -1, not 0 × 0; both it and an empty area give a null rectangle.
    QTest::newRow("no picture") << QSize() << QSize(400, 300) << QRect();
    QTest::newRow("no area") << QSize(200, 100) << QSize(0, 0) << QRect();
  }
  void PlacesCentredAndShrunk() {
    QFETCH(QSize, picture);
    QFETCH(QSize, area);
    QFETCH(QRect, expected);
    QCOMPARE(FitCentred(picture, area), expected);
  }

  void MapsAreaPointsToPicturePixels_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QPoint>("pixel");
    const QPoint none;
    // Area 400 × 300 throughout.
    QTest::newRow("centred: offset undone")
        << QSize(200, 100) << QPoint(110, 120) << true << QPoint(10, 20);
    QTest::newRow("centred: first pixel")
        << QSize(200, 100) << QPoint(100, 100) << true << QPoint(0, 0);
    // The picture covers x 100 to 299 and y 100 to 199, so 299, 199 is still inside while x 99 and
    // y 200 in the next rows are not.
    QTest::newRow("centred: last pixel")
        << QSize(200, 100) << QPoint(299, 199) << true << QPoint(199, 99);
    QTest::newRow("centred: left of the picture")
        << QSize(200, 100) << QPoint(99, 120) << false << none;
    QTest::newRow("centred: below the picture")
        << QSize(200, 100) << QPoint(150, 200) << false << none;
    // The band starts at y 112 at half scale. Pixel centres are mapped: (20 + 0.5) × 2 = 41 and
    // (122 - 112 + 0.5) × 2 = 21, where corners would give 40 and 20.
    QTest::newRow("shrunk by half") << QSize(800, 150) << QPoint(20, 122) << true << QPoint(41, 21);
    QTest::newRow("shrunk: last pixel")
        << QSize(800, 150) << QPoint(399, 186) << true << QPoint(799, 149);
    QTest::newRow("shrunk: above the band") << QSize(800, 150) << QPoint(20, 111) << false << none;
    QTest::newRow("no picture") << QSize() << QPoint(10, 10) << false << none;
  }
  void MapsAreaPointsToPicturePixels() {
    QFETCH(QSize, picture);
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    QFETCH(QPoint, pixel);
    const std::optional<QPoint> mapped = AreaToPicture(point, picture, QSize(400, 300));
    QCOMPARE(mapped.has_value(), inside);
    // A failed QCOMPARE returns from the test, so the value is read only when there is one.
    if (inside) QCOMPARE(*mapped, pixel);
  }
};

QTEST_APPLESS_MAIN(FitGeometryTest)
#include "fit_geometry_test.moc"
