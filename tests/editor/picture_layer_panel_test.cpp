// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The picture layer panel in the window: its preview over the listed layers.
#include "editor/picture_layer_panel.h"

#include <QProgressBar>
#include <QTest>

#include "editor/preview_canvas.h"
#include "offscreen_screen.h"
#include "window_harness.h"

class PictureLayerPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void PicturePreviewComposesListAndEditedLayer() {
    Harness h;
    const QString main = WriteImage(h.Path(QStringLiteral("main.png")), QSize(100, 80));
    const QString red = WriteImage(h.Path(QStringLiteral("red.png")), QSize(10, 10), Qt::red);
    const QString blue = WriteImage(h.Path(QStringLiteral("blue.png")), QSize(10, 10), Qt::blue);
    h.Edit(QStringLiteral("导入主路径"))->setText(main);
    h.Edit(QStringLiteral("导入路径"))->setText(red);
    h.Click(QStringLiteral("图片添加至列表"));  // red at 0, 0 in the list
    h.Edit(QStringLiteral("导入路径"))->setText(blue);
    h.Edit(QStringLiteral("px1"))->setText(QStringLiteral("20"));
    h.Edit(QStringLiteral("py1"))->setText(QStringLiteral("30"));
    h.Click(QStringLiteral("图片预览"));

    QTRY_COMPARE(h.Canvas()->Picture().pixelColor(25, 35), QColor(Qt::blue));
    const QImage preview = h.Canvas()->Picture();
    QCOMPARE(preview.size(), QSize(100, 80));
    QCOMPARE(preview.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(preview.pixelColor(50, 50), QColor(Qt::white));
    const auto* progress = h.Find<QProgressBar>(QStringLiteral("总进度"));
    QTRY_COMPARE(progress->value(), 2);
    QCOMPARE(progress->maximum(), 2);
  }

  void NewerPreviewSupersedesTheOlder() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(100, 80)));
    h.Edit(QStringLiteral("导入路径"))
        ->setText(WriteImage(h.Path("r.png"), QSize(10, 10), Qt::red));
    h.Click(QStringLiteral("图片预览"));
    h.Edit(QStringLiteral("px1"))->setText(QStringLiteral("60"));
    h.Click(QStringLiteral("图片预览"));
    QTRY_COMPARE(h.Canvas()->Picture().pixelColor(65, 5), QColor(Qt::red));
    QTRY_VERIFY(h.PreviewsIdle());  // the older pass is not delivered after the newer
    QCOMPARE(h.Canvas()->Picture().pixelColor(65, 5), QColor(Qt::red));
    QCOMPARE(h.Canvas()->Picture().pixelColor(5, 5), QColor(Qt::white));
  }
};

int main(int argc, char* argv[]) {
  // The screen of the display the window was described for: every size the window asks for up
  // to 1481 × 1200 fits.
  return RunOnOffscreenScreen<PictureLayerPanelTest>(argc, argv, QSize(1600, 1200));
}
#include "picture_layer_panel_test.moc"
