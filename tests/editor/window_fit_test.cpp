// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/window_fit.h"

#include <QTest>
#include <algorithm>

// Feeds FitWindow a wanted canvas size and a screen's room, and compares the canvas, window, face
// and shrunk flag it returns with each row. In the rows the window takes 11 pixels beside the
// canvas and 325 above and below it, and gets no wider than 1481. The face may be larger than the
// window, which then scrolls.
class WindowFitTest : public QObject {
  Q_OBJECT

 private slots:
  // Rooms are the screens' available areas in logical pixels, less no frame; scroll bars are
  // 15 pixels high.
  void FitsTheScreen_data() {
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("shrunk");
    const QSize photo(1470, 826);  // the automatic canvas of a 16:9 photo
    // The room is narrower than 1481, so both sides give way: 1366 - 11 = 1355 and 768 - 325 =
    // 443.
    QTest::newRow("1366x768: the face narrows to the screen")
        << photo << QSize(1366, 768) << QSize(1355, 443) << QSize(1366, 768) << true;
    QTest::newRow("1280x720: the face narrows to the screen")
        << photo << QSize(1280, 720) << QSize(1269, 395) << QSize(1280, 720) << true;
    QTest::newRow("1920x1080") << photo << QSize(1920, 1080) << QSize(1470, 755)
                               << QSize(1481, 1080) << true;
    QTest::newRow("3840x2160 at scale 2")
        << photo << QSize(3840, 2160) / 2 << QSize(1470, 755) << QSize(1481, 1080) << true;
    QTest::newRow("1000x3000 portrait on 1920x1080")
        << QSize(1000, 3000) << QSize(1920, 1080) << QSize(1000, 755) << QSize(1481, 1080) << true;
    QTest::newRow("fits: unchanged")
        << QSize(800, 600) << QSize(1920, 1080) << QSize(800, 600) << QSize(1481, 925) << false;
    // 1024 is less than the narrowest face, 1129, so a horizontal scroll bar also takes its
    // height: 768 - 325 - 15 = 428.
    QTest::newRow("1024x768: narrower than the narrowest face, scrolls sideways")
        << photo << QSize(1024, 768) << QSize(1013, 428) << QSize(1024, 768) << true;
    QTest::newRow("640x480, below 800x600")
        << QSize(800, 600) << QSize(640, 480) << QSize(629, 140) << QSize(640, 480) << true;
    // 240 - 325 - 15 is below zero, so the canvas stops at its least height, 120, and the face of
    // 445 exceeds the window.
    QTest::newRow("320x240: a strip of canvas, scrolls both ways")
        << QSize(800, 600) << QSize(320, 240) << QSize(309, 120) << QSize(320, 240) << true;
    QTest::newRow("custom 70000 wide")
        << QSize(70000, 600) << QSize(1920, 1080) << QSize(1470, 600) << QSize(1481, 925) << true;
    // Negative sizes become 0, which does not count as shrinking.
    QTest::newRow("custom negative: no canvas")
        << QSize(-5, -7) << QSize(1920, 1080) << QSize(0, 0) << QSize(1481, 325) << false;
  }
  void FitsTheScreen() {
    QFETCH(QSize, wanted);
    QFETCH(QSize, room);
    QFETCH(QSize, canvas);
    QFETCH(QSize, window);
    QFETCH(bool, shrunk);
    const WindowFit fit = FitWindow(wanted, room, 15);
    QCOMPARE(fit.canvas, canvas);
    QCOMPARE(fit.window, window);
    QCOMPARE(fit.face, QSize(std::clamp(room.width(), 1129, 1481), canvas.height() + 325));
    QCOMPARE(fit.canvas_shrunk, shrunk);
    QVERIFY(fit.window.width() <= room.width() && fit.window.height() <= room.height());
  }
};

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
