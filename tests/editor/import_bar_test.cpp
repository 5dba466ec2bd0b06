// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The import bar in the window: the main image's path box and dialog, the size mode and the
// custom size, drops on the path boxes.
#include "editor/import_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "editor/image_open_dialog.h"
#include "editor/preview_canvas.h"
#include "offscreen_screen.h"
#include "window_harness.h"

class ImportBarTest : public QObject {
  Q_OBJECT

 private slots:
  void SizeModeTakesEffectOnTheNextLoad() {
    Harness h;
    const QString path = WriteImage(h.Path(QStringLiteral("a.png")), QSize(800, 600));
    h.Edit(QStringLiteral("导入主路径"))->setText(path);
    h.Click(QStringLiteral("自定义缩放单选框"));
    QVERIFY(h.Edit(QStringLiteral("自定义宽编辑框"))->isEnabled());
    QVERIFY(h.Edit(QStringLiteral("自定义高编辑框"))->isEnabled());
    QCOMPARE(h.Canvas()->size(), QSize(800, 600));
    h.Click(QStringLiteral("自动缩放单选框"));
    QVERIFY(!h.Edit(QStringLiteral("自定义宽编辑框"))->isEnabled());
    QVERIFY(!h.Find<QRadioButton>(QStringLiteral("自定义缩放单选框"))->isChecked());
  }

  void OpenDialogsWriteTheLastConfirmedPath() {
    Harness h;
    const QString path = WriteImage(h.Path(QStringLiteral("a.png")), QSize(800, 600));
    QLineEdit* main_path = h.Edit(QStringLiteral("导入主路径"));

    h.chooser.answers = {std::nullopt};  // cancel before any confirmation: empty text
    h.Click(QStringLiteral("从文件导入主图片"));
    QCOMPARE(main_path->text(), QString());
    QCOMPARE(h.Canvas()->size(), QSize(1470, 587));
    QCOMPARE(h.window.height(), 915);
    QCOMPARE(h.Canvas()->Problem(), QStringLiteral("没有指定图片文件。"));
    QCOMPARE(h.chooser.requests.last().title, QStringLiteral("选择一个图片文件"));
    // "所有图片" first, with every format the decoder reads, either case of the letters.
    const QString filter = h.chooser.requests.last().filter;
    QCOMPARE(filter, PictureFilter());
    const QString all = filter.section(QStringLiteral(";;"), 0, 0);
    QVERIFY2(all.startsWith(QStringLiteral("所有图片 (")), qPrintable(all));
    for (const char* suffix : {"png", "jpg", "jpeg", "heic", "HEIC", "heif", "avif", "tif", "tiff",
                               "webp", "gif", "bmp", "JPG"}) {
      QVERIFY2(all.contains(QStringLiteral("*.") + QLatin1String(suffix)), suffix);
    }
    QCOMPARE(h.chooser.requests.last().kind, FileDialogRequest::Kind::kOpen);

    h.chooser.answers = {path};
    h.Click(QStringLiteral("从文件导入主图片"));
    QCOMPARE(main_path->text(), path);
    QCOMPARE(h.Canvas()->size(), QSize(800, 600));

    // A cancel writes the same path again, which still reloads the file.
    WriteImage(path, QSize(400, 300));
    h.chooser.answers = {std::nullopt};
    h.Click(QStringLiteral("从文件导入主图片"));
    QCOMPARE(main_path->text(), path);
    QCOMPARE(h.Canvas()->size(), QSize(400, 300));

    // The picture dialog remembers its own confirmations, not the main image's.
    h.chooser.answers = {std::nullopt};
    h.Click(QStringLiteral("从文件导入图片"));
    QCOMPARE(h.Edit(QStringLiteral("导入路径"))->text(), QString());
    h.chooser.answers = {path};
    h.Click(QStringLiteral("从文件导入图片"));
    QCOMPARE(h.Edit(QStringLiteral("导入路径"))->text(), path);
    QVERIFY(!h.Find<QLabel>(QStringLiteral("导入预览"))->pixmap().isNull());
    QVERIFY(h.messages.messages.isEmpty());
  }

  void DroppedFilesFillThePathBoxes() {
    Harness h;
    const QString a = WriteImage(h.Path(QStringLiteral("a.png")), QSize(300, 200));
    const QString b = WriteImage(h.Path(QStringLiteral("b.png")), QSize(30, 20));
    Drop(h.Edit(QStringLiteral("导入主路径")), {a});
    QCOMPARE(h.Edit(QStringLiteral("导入主路径"))->text(), a);
    QCOMPARE(h.Canvas()->size(), QSize(300, 200));
    Drop(h.Edit(QStringLiteral("导入路径")), {b});
    QCOMPARE(h.Edit(QStringLiteral("导入路径"))->text(), b);
    QVERIFY(!h.Find<QLabel>(QStringLiteral("导入预览"))->pixmap().isNull());
    Drop(h.Edit(QStringLiteral("导入路径")), {a, b});
    QCOMPARE(h.Edit(QStringLiteral("导入路径"))->text(), a + "\r\n" + b + "\r\n");
    QVERIFY(h.Find<QLabel>(QStringLiteral("导入预览"))->pixmap().isNull());
  }

  // A path typed by hand loads after a pause; meanwhile, and while it names no picture, the
  // canvas keeps its size and says why.
  void TypedPathLoadsAfterAPause() {
    Harness h;
    const QString path = WriteImage(h.Path(QStringLiteral("main.png")), QSize(300, 200));
    QLineEdit* box = h.Edit(QStringLiteral("导入主路径"));
    box->clear();
    QTest::keyClicks(box, path.chopped(5));
    QVERIFY(h.Canvas()->Problem().isEmpty());  // nothing loaded at each key
    QTRY_VERIFY(h.Canvas()->Problem().startsWith(QStringLiteral("找不到图片文件")));
    QCOMPARE(h.Canvas()->size(), QSize(1470, 587));
    QCOMPARE(h.window.height(), 915);
    QTest::keyClicks(box, path.right(5));
    QCOMPARE(h.Canvas()->size(), QSize(1470, 587));
    QTRY_COMPARE(h.Canvas()->size(), QSize(300, 200));
    QCOMPARE(h.window.height(), 525);
  }

  void CustomSizeBeyondTheScreenIsClampedAndSaid_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("canvas");  // height -1: as high as the screen allows
    QTest::newRow("70000 wide") << "70000"
                                << "600" << QSize(1470, 600);
    QTest::newRow("70000 high") << "600"
                                << "70000" << QSize(600, -1);
  }

  void CustomSizeBeyondTheScreenIsClampedAndSaid() {
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, canvas);
    Harness h;
    h.Click(QStringLiteral("自定义缩放单选框"));
    h.Edit(QStringLiteral("自定义宽编辑框"))->setText(width);
    h.Edit(QStringLiteral("自定义高编辑框"))->setText(height);
    const QString path = WriteImage(h.Path(QStringLiteral("m.png")), QSize(800, 600));
    h.Edit(QStringLiteral("导入主路径"))->setText(path);
    if (canvas.height() < 0) canvas.setHeight(h.ScreenHigh() - 325);
    QCOMPARE(h.Canvas()->size(), canvas);
    QVERIFY(h.window.screen()->availableGeometry().contains(h.window.frameGeometry()));
    QCOMPARE(h.messages.messages.size(), 1);
    QVERIFY(h.messages.messages.front().text.contains(QStringLiteral("70000")));
    QCOMPARE(h.messages.messages.front().title, QStringLiteral("提示"));
    h.Edit(QStringLiteral("导入主路径"))->setText(path);  // said once for the same size
    QCOMPARE(h.messages.messages.size(), 1);
  }
};

int main(int argc, char* argv[]) {
  // The screen of the display the window was described for: every size the window asks for up
  // to 1481 × 1200 fits.
  return RunOnOffscreenScreen<ImportBarTest>(argc, argv, QSize(1600, 1200));
}
#include "import_bar_test.moc"
