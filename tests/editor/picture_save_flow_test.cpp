// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Saving the picture from the window: formats, metadata, the background save, questions and
// failures.
#include "editor/picture_save_flow.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProgressBar>
#include <QTest>
#include <exiv2/exiv2.hpp>

#include "editor/image_open_dialog.h"
#include "editor/preview_canvas.h"
#include "offscreen_screen.h"
#include "window_harness.h"

class PictureSaveFlowTest : public QObject {
  Q_OBJECT

 private slots:
  void SavesTheFullPictureInTheChosenFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "out.png" << QByteArray("png");
    QTest::newRow("jpg") << "out.jpg" << QByteArray("jpeg");
    QTest::newRow("JPEG upper case") << "out.JPEG" << QByteArray("jpeg");
    QTest::newRow("bmp") << "out.bmp" << QByteArray("bmp");
    QTest::newRow("webp") << "out.webp" << QByteArray("webp");
    QTest::newRow("tif") << "out.tif" << QByteArray("tiff");
    QTest::newRow("no extension: png") << "out" << QByteArray("png");
  }

  void SavesTheFullPictureInTheChosenFormat() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    Harness h;
    QImage main(2000, 1000, QImage::Format_RGB32);  // wider than the canvas: shown shrunk
    main.fill(Qt::white);
    main.setPixelColor(1999, 999, Qt::black);
    const QString main_path = h.Path(QStringLiteral("photo.png"));
    main.save(main_path);
    h.Edit(QStringLiteral("导入主路径"))->setText(main_path);
    const QString target = h.Path(name);
    h.chooser.answers = {target};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();

    const FileDialogRequest request = h.chooser.requests.last();
    QCOMPARE(request.kind, FileDialogRequest::Kind::kSave);
    QCOMPARE(request.file_name, h.Path(QStringLiteral("photo_stamped.png")));
    QCOMPARE(request.title, QString());
    QCOMPARE(request.filter, kSavePictureFilter);
    QImageReader reader(target);
    QCOMPARE(reader.format(), format);
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(2000, 1000));
    QVERIFY(qGray(saved.pixel(1999, 999)) < 64);
    QVERIFY(qGray(saved.pixel(0, 0)) > 192);
    QCOMPARE(h.messages.messages,
             (QVector<RecordedMessage>{{QStringLiteral("图片已保存：") + target, "成功"}}));
    QVERIFY(h.messages.questions.isEmpty());
  }

  // The saved picture keeps the main image's colour profile, EXIF and XMP.
  void SaveKeepsTheMainImagesProfileAndMetadata() {
    Harness h;
    QImage main(64, 48, QImage::Format_RGB32);
    main.fill(qRgb(90, 160, 210));
    main.setColorSpace(QColorSpace::DisplayP3);
    const QString main_path = h.Path(QStringLiteral("phone.jpg"));
    QVERIFY(main.save(main_path, "jpeg", 95));
    {
      auto image = Exiv2::ImageFactory::open(QFile::encodeName(main_path).toStdString());
      image->readMetadata();
      image->exifData()["Exif.Image.Make"] = "ImarokTestCam";
      image->xmpData()["Xmp.dc.rights"] = "(c) Imarok";
      image->writeMetadata();
    }
    h.Edit(QStringLiteral("导入主路径"))->setText(main_path);
    const QString target = h.Path(QStringLiteral("saved.png"));
    h.chooser.answers = {target};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();

    QCOMPARE(QImage(target).colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    auto saved = Exiv2::ImageFactory::open(QFile::encodeName(target).toStdString());
    saved->readMetadata();
    QCOMPARE(saved->exifData()["Exif.Image.Make"].toString(), std::string("ImarokTestCam"));
    QVERIFY(saved->xmpData()["Xmp.dc.rights"].toString().find("(c) Imarok") != std::string::npos);
  }

  void SavesTheLastPreview() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(100, 80)));
    h.Edit(QStringLiteral("导入路径"))
        ->setText(WriteImage(h.Path("r.png"), QSize(10, 10), Qt::red));
    h.Click(QStringLiteral("图片预览"));
    QTRY_COMPARE(h.Canvas()->Picture().pixelColor(5, 5), QColor(Qt::red));
    h.chooser.answers = {h.Path(QStringLiteral("out.png"))};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QCOMPARE(QImage(h.Path(QStringLiteral("out.png"))).pixelColor(5, 5), QColor(Qt::red));
  }

  // Encoding and writing run off the window's thread: the bar is busy and the cursor says so
  // until the save ends; a second save meanwhile is refused and the first completes whole.
  void SaveRunsInTheBackgroundOneAtATime() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(900, 700)));
    const QString first = h.Path(QStringLiteral("first.png"));
    h.chooser.answers = {first, h.Path(QStringLiteral("second.png"))};
    h.Click(QStringLiteral("另存为按钮"));
    const auto* progress = h.Find<QProgressBar>(QStringLiteral("总进度"));
    QCOMPARE(progress->maximum(), 0);  // busy
    QCOMPARE(h.window.cursor().shape(), Qt::BusyCursor);
    h.Click(QStringLiteral("另存为按钮"));
    QCOMPARE(h.chooser.requests.size(), 1);  // refused before any dialog
    QCOMPARE(h.messages.messages.size(), 1);
    QCOMPARE(h.messages.messages.front().title, QStringLiteral("请稍候"));
    h.FinishSave();
    QCOMPARE(h.messages.messages.size(), 2);
    QCOMPARE(h.messages.messages.last().title, QStringLiteral("成功"));
    QCOMPARE(QImage(first).size(), QSize(900, 700));
    QCOMPARE(QDir(h.folder.path()).entryList(QDir::Files), (QStringList{"first.png", "main.png"}));
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->value(), 100);
    QCOMPARE(h.window.cursor().shape(), Qt::ArrowCursor);
  }

  void SavingOverTheMainImageAsksFirst_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("no: the main image stays") << false;
    QTest::newRow("yes: replaced") << true;
  }

  void SavingOverTheMainImageAsksFirst() {
    QFETCH(bool, answer);
    Harness h;
    const QString main = WriteImage(h.Path("photo.png"), QSize(60, 40));
    h.Edit(QStringLiteral("导入主路径"))->setText(main);
    h.Edit(QStringLiteral("导入路径"))
        ->setText(WriteImage(h.Path("r.png"), QSize(10, 10), Qt::red));
    h.Click(QStringLiteral("图片预览"));
    QTRY_COMPARE(h.Canvas()->Picture().pixelColor(5, 5), QColor(Qt::red));
    h.messages.answer = answer;
    h.chooser.answers = {h.folder.path() + QStringLiteral("/./photo.png")};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QCOMPARE(h.messages.questions.size(), 1);
    QCOMPARE(h.messages.questions.front().title, QStringLiteral("替换主图片？"));
    QCOMPARE(QImage(main).pixelColor(5, 5), answer ? QColor(Qt::red) : QColor(Qt::white));
    QCOMPARE(h.messages.messages.size(), answer ? 1 : 0);
  }

  void SaveCancelledWritesNothing() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(50, 50)));
    h.chooser.answers = {std::nullopt};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QCOMPARE(QDir(h.folder.path()).entryList(QDir::Files), QStringList{"main.png"});
    QVERIFY(h.messages.messages.isEmpty());
  }

  void SaveThatCannotWriteSaysWhy_data() {
    QTest::addColumn<QString>("target");  // relative: inside the test's folder
    QTest::newRow("no such folder") << "no-such-folder/out.png";
    QTest::newRow("read-only folder") << "read-only/out.png";
    QTest::newRow("a folder no one may write, root included") << "/proc/imarok-out.png";
  }

  void SaveThatCannotWriteSaysWhy() {
    QFETCH(QString, target);
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(50, 50)));
    if (QDir::isRelativePath(target)) target = h.Path(target);
    if (target.contains(QLatin1String("read-only"))) {
      QVERIFY(QDir(h.folder.path()).mkdir(QStringLiteral("read-only")));
      QFile::setPermissions(h.Path(QStringLiteral("read-only")),
                            QFile::ReadOwner | QFile::ExeOwner);
      if (QFileInfo(h.Path(QStringLiteral("read-only"))).isWritable()) {
        QSKIP("the folder stays writable for this user (root)");
      }
    }
    h.chooser.answers = {target};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QVERIFY(!QFile::exists(target));
    QCOMPARE(h.messages.messages.size(), 1);
    QVERIFY(h.messages.messages.front().text.contains(target));
    QCOMPARE(h.messages.messages.front().title, QStringLiteral("出错了"));
    QCOMPARE(h.Find<QProgressBar>(QStringLiteral("总进度"))->value(), 0);
    if (target.contains(QLatin1String("read-only"))) {
      QVERIFY(QDir(h.Path(QStringLiteral("read-only"))).isEmpty());
    }
  }

  void SaveWithoutAPictureSaysSo() {
    Harness h;
    h.Click(QStringLiteral("另存为按钮"));
    QVERIFY(h.chooser.requests.isEmpty());
    QCOMPARE(h.messages.messages.size(), 1);
  }
};

int main(int argc, char* argv[]) {
  // The screen of the display the window was described for: every size the window asks for up
  // to 1481 × 1200 fits.
  return RunOnOffscreenScreen<PictureSaveFlowTest>(argc, argv, QSize(1600, 1200));
}
#include "picture_save_flow_test.moc"
