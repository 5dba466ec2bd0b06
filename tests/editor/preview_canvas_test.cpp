// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/preview_canvas.h"

#include <QTest>

#include "offscreen_screen.h"

namespace {

/// Columns alternately black and white: any resampling turns them grey.
QImage Stripes(const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  for (int x = 0; x < size.width(); ++x) {
    for (int y = 0; y < size.height(); ++y) {
      image.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    }
  }
  return image;
}

}  // namespace

/// Runs at a scale factor of 2 (see main).
class PreviewCanvasTest : public QObject {
  Q_OBJECT

 private slots:
  // A picture twice the canvas's logical size fills its device pixels one to one, and a click
  // still lands on the picture's own pixel.
  void DrawsAtDevicePixels() {
    QWidget parent;
    parent.resize(500, 400);
    PreviewCanvas canvas(&parent);
    canvas.setGeometry(0, 0, 402, 302);  // a client area of 400 × 300
    canvas.SetPicture(Stripes(QSize(800, 600)));
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(canvas.devicePixelRatioF(), 2.0);

    const QImage shown = canvas.grab().toImage();
    QCOMPARE(shown.size(), QSize(804, 604));
    for (int x = 0; x < 800; x += 97) {
      QCOMPARE(shown.pixel(2 + x, 300), Stripes(QSize(800, 1)).pixel(x, 0));
    }

    QPoint pixel;
    connect(&canvas, &PreviewCanvas::PicturePressed, this,
            [&pixel](const QPoint& p) { pixel = p; });
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(101, 51));
    QCOMPARE(pixel, QPoint(201, 101));
  }
};

int main(int argc, char* argv[]) {
  qputenv("QT_SCALE_FACTOR", "2");
  return RunOnOffscreenScreen<PreviewCanvasTest>(argc, argv, QSize(3840, 2160));
}

#include "preview_canvas_test.moc"
