// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The window as a whole: its controls at their places, its start state, the canvas sized from
// the main image, files opened at start-up, and the wiring between canvas, panels and previews.
#include "editor/main_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "editor/colour_picker_button.h"
#include "editor/preview_canvas.h"
#include "editor/settings_store.h"
#include "offscreen_screen.h"
#include "window_harness.h"

namespace {

// Gives the text a user reads on the control, whichever of these unrelated classes it has. Other
// widgets, such as the progress bar or the table, give an empty string, which their rows in the
// table of controls expect.
QString Caption(const QWidget* widget) {
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
  return {};
}

// The path boxes hold this prompt as real text and not as a placeholder; Caption() reads it
// through text().
const QString kHint = QStringLiteral("点击右侧按钮选择或拖放至此编辑框");

}  // namespace

// Every test builds its own window, so none depends on what another left in the boxes or the list.
// The one on settings builds two, joined by a shared settings store.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The name of a row is the object name of the control, which the test reads back from its data
  // tag. Renaming a control in the window therefore means renaming its row here.
  void StartsWithEveryControlInPlace_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("enabled");
    // Controls are enabled unless a row says otherwise, so the few that start disabled stand out
    // by their trailing false.
    const auto row = [](const char* name, const QString& caption, QRect geometry,
                        bool enabled = true) {
      QTest::newRow(name) << caption << geometry << enabled;
    };
    row("分组框1", QStringLiteral("添加文字"), {2, 2, 232, 220});
    row("分组框2", QStringLiteral("添加图片"), {239, 2, 386, 220});
    row("分组框3", QStringLiteral("输出"), {629, 1, 843, 221});
    row("分组框4", QStringLiteral("导入"), {2, 224, 1470, 40});
    row("总进度", QString(), {2, 266, 1470, 22});
    row("预览图片框", QString(), {2, 293, 1470, 587});
    // From here on the positions start over: geometry() is relative to the parent widget, so
    // controls in different group boxes can have nearly the same coordinates.
    row("标签15", QStringLiteral("图片"), {10, 16, 26, 17});
    row("导入主路径", kHint, {40, 13, 894, 20});
    row("从文件导入主图片", QStringLiteral("从文件导入"), {936, 11, 72, 24});
    row("标签17", QStringLiteral("预览缩放:"), {1011, 17, 56, 13});
    row("自动缩放单选框", QStringLiteral("按图片大小自动缩放"), {1068, 15, 128, 18});
    row("自定义缩放单选框", QStringLiteral("使用自定义宽高:"), {1199, 15, 110, 18});
    // The boxes for a custom size start disabled because automatic scaling is the option chosen at
    // the start.
    row("自定义宽编辑框", QString(), {1310, 13, 74, 20}, false);
    row("标签16", QStringLiteral("X"), {1386, 16, 5, 16});
    row("自定义高编辑框", QString(), {1393, 13, 74, 20}, false);
    row("标签1", QStringLiteral("位置x"), {8, 16, 32, 16});
    row("px", QStringLiteral("1"), {40, 17, 64, 14});
    row("标签2", QStringLiteral("位置y"), {8, 33, 32, 16});
    row("py", QStringLiteral("1"), {40, 33, 64, 14});
    row("标签5", QStringLiteral("字体大小"), {108, 16, 52, 16});
    row("字体大小", QStringLiteral("10"), {160, 17, 64, 14});
    row("标签4", QStringLiteral("字体颜色"), {108, 33, 52, 16});
    row("字体颜色", QStringLiteral("0"), {160, 33, 64, 14});
    row("颜色选择器1", QString(), {160, 48, 66, 23});
    row("标签6", QStringLiteral("字体类型"), {8, 51, 52, 16});
    row("字体类型", QStringLiteral("默认"), {60, 50, 99, 20});
    row("标签7", QStringLiteral("平滑模式"), {8, 71, 52, 16});
    row("平滑模式", QStringLiteral("关闭"), {60, 70, 164, 20});
    row("标签3", QStringLiteral("字体"), {8, 92, 32, 16});
    row("字体选择", QStringLiteral("微软雅黑"), {36, 91, 188, 20});
    row("标签8", QStringLiteral("透明度"), {8, 111, 48, 24});
    row("字体透明度", QStringLiteral("255"), {49, 112, 110, 20});  // beside the effects button
    row("文字效果按钮", QStringLiteral("效果…"), {160, 111, 66, 22});
    row("标签9", QStringLiteral("文本内容"), {8, 137, 48, 15});
    row("文本内容", QStringLiteral("示例文字"), {64, 133, 160, 20});
    row("文本预览", QStringLiteral("↓预览↓"), {6, 154, 219, 29});
    row("文字添加至列表", QStringLiteral("→添加到输出列表→"), {6, 182, 219, 29});
    row("标签10", QStringLiteral("图片"), {9, 18, 26, 17});
    row("导入路径", kHint, {39, 15, 264, 20});
    row("从文件导入图片", QStringLiteral("从文件导入"), {305, 13, 72, 24});
    row("导入预览", QString(), {8, 38, 266, 172});
    row("标签11", QStringLiteral("位置x"), {280, 40, 32, 16});
    row("px1", QStringLiteral("0"), {312, 41, 64, 14});
    row("标签12", QStringLiteral("位置y"), {280, 57, 32, 16});
    row("py1", QStringLiteral("0"), {312, 57, 64, 14});
    row("标签13", QStringLiteral("图片缩放       %"), {280, 76, 99, 15});
    row("水印缩放", QStringLiteral("100"), {331, 75, 36, 14});
    row("标签14", QStringLiteral("图片旋转       °"), {280, 92, 99, 15});
    row("水印旋转", QStringLiteral("0"), {331, 91, 36, 14}, false);
    row("图片效果按钮", QStringLiteral("效果…"), {150, 0, 68, 16});
    row("图片预览", QStringLiteral("↓预览↓"), {279, 107, 101, 38});
    row("图片添加至列表", QStringLiteral("→\n添加到输出列表\n→"), {279, 144, 101, 38});
    row("选择框1", QStringLiteral("压缩图片"), {283, 186, 92, 24}, false);
    row("列表", QString(), {11, 15, 821, 168});
    row("清空列表按钮", QStringLiteral("清空列表"), {11, 186, 64, 29});
    row("导入方案按钮", QStringLiteral("导入方案"), {76, 186, 64, 29});
    row("导出方案", QStringLiteral("导出为方案"), {141, 186, 64, 29});
    row("另存为按钮", QStringLiteral("另存为图片"), {206, 186, 64, 29});
    row("导出为E", QStringLiteral("导出为E命令"), {271, 186, 69, 29});
    row("导出为json", QStringLiteral("导出为JSON"), {341, 186, 69, 29});
    row("导入json", QStringLiteral("导入JSON"), {411, 186, 69, 29});
  }

  void StartsWithEveryControlInPlace() {
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(bool, enabled);
    Harness h;
    // The tag comes back as UTF-8 bytes, and the control names are not ASCII, so the conversion
    // must be fromUtf8().
    const QWidget* control = h.Find(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(Caption(control), caption);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isEnabled(), enabled);
    // isVisible() is true only when all parents are shown too, so this needs a window that is on
    // screen.
    QVERIFY(control->isVisible());
  }

  void StartsAsAFixedWindowInItsInitialState() {
    Harness h;
    QVERIFY(h.exposed);
    QCOMPARE(h.window.windowTitle(), QStringLiteral("Imarok"));
    // 915 is a height of its own, not the canvas height plus 325 that holds once an image sizes
    // the window: 587 + 325 would be 912.
    QCOMPARE(h.window.size(), QSize(1481, 915));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window. Code that
    // resizes it must move both limits.
    QCOMPARE(h.window.minimumSize(), h.window.maximumSize());
    QVERIFY(!(h.window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(h.window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(h.Find<QRadioButton>(QStringLiteral("自动缩放单选框"))->isChecked());
    QVERIFY(!h.Find<QRadioButton>(QStringLiteral("自定义缩放单选框"))->isChecked());
    QVERIFY(!h.Find<QAbstractButton>(QStringLiteral("选择框1"))->isChecked());
    QCOMPARE(h.Find<QComboBox>(QStringLiteral("字体类型"))->count(), 6);
    QCOMPARE(h.Find<QComboBox>(QStringLiteral("字体类型"))->itemText(5),
             QStringLiteral("加粗倾斜"));
    QCOMPARE(h.Find<QComboBox>(QStringLiteral("平滑模式"))->itemText(5),
             QStringLiteral("Mode-最佳质量-4"));
    const auto* progress = h.Find<QProgressBar>(QStringLiteral("总进度"));
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->value(), 0);
    QVERIFY(h.Canvas()->Picture().isNull());
    QVERIFY(h.Find<QLabel>(QStringLiteral("导入预览"))->pixmap().isNull());
    // Agrees with the "0" that the text colour box starts with.
    QCOMPARE(h.Find<ColourPickerButton>(QStringLiteral("颜色选择器1"))->Colour(), 0);
  }

  // In each row that shows an image, the window is 325 higher than the canvas: 600 gives 925, 826
  // gives 1151, and an empty canvas leaves 325. Rows without a readable image keep the start size
  // of 915.
  void SizesCanvasAndWindowFromTheMainImage_data() {
    QTest::addColumn<QSize>("image");  // invalid: no such file; empty: a file that is no image
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("custom_width");
    QTest::addColumn<QString>("custom_height");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<int>("window_height");
    QTest::addColumn<bool>("shown");
    QTest::newRow("800x600") << QSize(800, 600) << false << ""
                             << "" << QSize(800, 600) << 925 << true;
    // Half of 1000 would be 500, yet 499 is expected. The row pins the rounding of the scaling, so
    // a change to exact arithmetic fails here.
    QTest::newRow("2940x1000: single-precision ratio") << QSize(2940, 1000) << false << ""
                                                       << "" << QSize(1470, 499) << 824 << true;
    // 1080 × 1470 / 1920 is 826.875; the fraction is cut off, not rounded up to 827.
    QTest::newRow("1920x1080") << QSize(1920, 1080) << false << ""
                               << "" << QSize(1470, 826) << 1151 << true;
    // -1: as high as the screen allows.
    QTest::newRow("1000x3000: canvas takes the screen's height")
        << QSize(1000, 3000) << false << ""
        << "" << QSize(1000, -1) << -1 << true;
    // 1470 is the greatest width that is shown unscaled, so this row guards the limit itself
    // against an off-by-one.
    QTest::newRow("1470 wide: not scaled") << QSize(1470, 100) << false << ""
                                           << "" << QSize(1470, 100) << 425 << true;
    // The custom size is taken as it is: a picture of 4:1 gets a canvas of 4:3.
    QTest::newRow("custom 800/600") << QSize(2000, 500) << true << "800"
                                    << "600" << QSize(800, 600) << 925 << true;
    // An empty box counts as 0, and so does a negative number in the next row. The canvas vanishes
    // and the window shrinks to 325, but the picture still counts as loaded.
    QTest::newRow("custom empty") << QSize(800, 600) << true << ""
                                  << "" << QSize(0, 0) << 325 << true;
    QTest::newRow("custom negative") << QSize(800, 600) << true << "-5"
                                     << "-7" << QSize(0, 0) << 325 << true;
    // A path that names no picture keeps the canvas's size (here the start size).
    QTest::newRow("missing file") << QSize() << false << ""
                                  << "" << QSize(1470, 587) << 915 << false;
    // A custom size does not apply without a picture: the canvas stays at 1470 × 587 and does not
    // become 300 × 200.
    QTest::newRow("missing file, custom") << QSize() << true << "300"
                                          << "200" << QSize(1470, 587) << 915 << false;
    QTest::newRow("not an image") << QSize(0, 0) << false << ""
                                  << "" << QSize(1470, 587) << 915 << false;
  }

  void SizesCanvasAndWindowFromTheMainImage() {
    QFETCH(QSize, image);
    QFETCH(bool, custom);
    QFETCH(QString, custom_width);
    QFETCH(QString, custom_height);
    QFETCH(QSize, canvas);
    QFETCH(int, window_height);
    QFETCH(bool, shown);
    Harness h;
    QString path = h.Path(QStringLiteral("main.png"));
    // QSize() is (-1, -1), which is empty as well as invalid, so isValid() is needed to tell "no
    // file" from QSize(0, 0), "a file that is no image".
    if (image.isEmpty() && image.isValid()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("this is not a picture");
    } else if (image.isValid()) {
      WriteImage(path, image);
    }
    // The custom size is entered before the path, so that it is already in force when the image is
    // loaded.
    if (custom) {
      h.Click(QStringLiteral("自定义缩放单选框"));
      h.Edit(QStringLiteral("自定义宽编辑框"))->setText(custom_width);
      h.Edit(QStringLiteral("自定义高编辑框"))->setText(custom_height);
    }
    // Loading happens within setText(): the sizes below are compared without waiting.
    h.Edit(QStringLiteral("导入主路径"))->setText(path);
    // Replaces the -1 entries, the window first because the canvas follows from it. If the window
    // could be 1000 high, the canvas would get 1000 - 325 = 675.
    if (window_height < 0) window_height = h.ScreenHigh();
    if (canvas.height() < 0) canvas.setHeight(window_height - 325);
    QCOMPARE(h.Canvas()->size(), canvas);
    // The canvas grows only to the right and downwards. Of the 325 pixels around it, 293 lie above
    // and 32 below.
    QCOMPARE(h.Canvas()->pos(), QPoint(2, 293));
    QCOMPARE(h.window.size(), QSize(1481, window_height));
    // frameGeometry() includes the title bar, so this also catches a window whose client area
    // alone would fit the screen.
    QVERIFY(h.window.screen()->availableGeometry().contains(h.window.frameGeometry()));
    QCOMPARE(h.Canvas()->Picture().isNull(), !shown);
    if (shown) {
      QCOMPARE(h.Canvas()->Picture().size(), image);  // kept at full resolution
      QVERIFY(h.Canvas()->Problem().isEmpty());
    } else {
      QVERIFY(h.Canvas()->Problem().contains(path));  // the canvas says why
      QVERIFY(h.Find<QLabel>(QStringLiteral("预览说明"))->isVisible());
    }
  }

  // A photo cut short is not shown as if whole: the canvas stays empty and says so.
  void TruncatedMainImageSaysSo() {
    Harness h;
    const QString path = WriteImage(h.Path(QStringLiteral("cut.jpg")), QSize(300, 200));
    // The header at the front survives, so the size of the image can still be read. Only the end
    // of the data is gone, with the marker that closes a JPEG.
    QVERIFY(QFile::resize(path, QFileInfo(path).size() - 10));
    h.Edit(QStringLiteral("导入主路径"))->setText(path);
    QVERIFY(h.Canvas()->Picture().isNull());
    QCOMPARE(h.Canvas()->size(), QSize(1470, 587));  // kept, as for any path naming no picture
    QVERIFY(h.Canvas()->Problem().contains(QStringLiteral("不完整")));
    QVERIFY(h.Canvas()->Problem().contains(path));
  }

  // Every format the command line reads opens as the main image through the same decoder:
  // upright, at its size, the canvas and window sized by it.
  void OpensEveryFormatUpright_data() {
    QTest::addColumn<QString>("source");  // a fixture, or the format to write
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // The test data folder is a macro holding a string literal, joined here with the slash. That
    // slash is also what marks a source as a fixture in the test body.
    const QString data = QStringLiteral(IMAROK_TEST_DATA "/");
    QTest::newRow("HEIC from a phone, upper case") << data + "orange_64x48.heic"
                                                   << "IMG_0001.HEIC" << QSize(64, 48);
    // EXIF orientation 6 asks for a quarter turn, which swaps the sides, so the expected 12 × 24
    // is the size after turning.
    QTest::newRow("JPEG turned by its EXIF") << data + "exif_orientation_6.jpg"
                                             << "turned.jpg" << QSize(12, 24);
    QTest::newRow("TIFF") << "tiff"
                          << "a.tif" << QSize(90, 50);
    QTest::newRow("WebP") << "webp"
                          << "a.webp" << QSize(90, 50);
    QTest::newRow("BMP") << "bmp"
                         << "a.BMP" << QSize(90, 50);
  }
  void OpensEveryFormatUpright() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    Harness h;
    const QString path = h.Path(name);
    // A source with a slash is copied under the name to be tested; the others are format names for
    // QImage to write.
    if (source.contains(QLatin1Char('/'))) {
      QVERIFY(QFile::copy(source, path));
    } else {
      QImage image(size, QImage::Format_RGB32);
      // A new QImage has uninitialised pixels, so it is filled before being saved.
      image.fill(Qt::darkCyan);
      // The format is passed explicitly, so writing the file does not depend on its suffix, as
      // with "a.BMP".
      QVERIFY(image.save(path, source.toLatin1().constData()));
    }
    h.window.OpenFiles({path});
    QCOMPARE(h.Canvas()->Picture().size(), size);
    QCOMPARE(h.Canvas()->size(), size);
    QVERIFY(h.Canvas()->Problem().isEmpty());
  }

  // A picture layer needs a picture file: one with none chosen (the box's prompt, or a path
  // box emptied) is refused with a message and the list stays as it was.
  void PictureLayerWithoutAPictureIsRefused_data() {
    QTest::addColumn<QString>("path");  // null: the box's prompt, as it starts
    QTest::newRow("the prompt") << QString();
    // A literal "" becomes an empty but non-null QString, unlike QString() in the row above. The
    // test tells the two apart with isNull() and leaves the prompt in place for the null one.
    QTest::newRow("emptied") << "";
    QTest::newRow("blanks") << "  ";
  }
  void PictureLayerWithoutAPictureIsRefused() {
    QFETCH(QString, path);
    Harness h;
    if (!path.isNull()) h.Edit(QStringLiteral("导入路径"))->setText(path);
    h.Click(QStringLiteral("图片添加至列表"));
    QCOMPARE(h.Table()->rowCount(), 0);
    // Exactly one message: a refusal must neither be silent nor be reported twice.
    QCOMPARE(h.messages.messages.size(), 1);
    QCOMPARE(h.messages.messages.front().title, QStringLiteral("出错了"));
  }

  // The line under the canvas names a listed picture that is missing and a font that is not
  // installed, with the font that stands in; the font box says so too.
  void LayerProblemsAreNamedUnderTheCanvas() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(120, 80)));
    const QString logo = WriteImage(h.Path(QStringLiteral("logo.png")), QSize(10, 10), Qt::red);
    h.Edit(QStringLiteral("导入路径"))->setText(logo);
    h.Click(QStringLiteral("图片添加至列表"));
    // The file goes only after the row was added. The list keeps the path, so the loss shows up at
    // the next preview, as layer 1, counted from 1.
    QVERIFY(QFile::remove(logo));
    // Rests on Arial not being installed where the tests run; with it there, no font would be
    // reported.
    h.Edit(QStringLiteral("字体选择"))->setText(QStringLiteral("Arial"));
    h.Click(QStringLiteral("文本预览"));
    // The click only starts the preview, and the note is written from its result.
    QTRY_VERIFY(h.PreviewsIdle());
    const auto* note = h.Find<QLabel>(QStringLiteral("预览警告"));
    QVERIFY(note->isVisibleTo(&h.window));
    QVERIFY2(note->text().contains(QStringLiteral("第 1 层：找不到图片文件 ") + logo),
             qPrintable(note->text()));
    // The text checked ends at the opening quote, because the font that stands in depends on the
    // machine.
    QVERIFY2(note->text().contains(QStringLiteral("字体“Arial”未安装，以“")),
             qPrintable(note->text()));
    QVERIFY(h.Edit(QStringLiteral("字体选择"))->toolTip().contains(QStringLiteral("未安装")));
    QVERIFY(h.Edit(QStringLiteral("字体选择"))->completer());
    // A save asks first; no, and nothing is written.
    h.chooser.answers = {h.Path(QStringLiteral("out.png"))};
    h.Click(QStringLiteral("另存为按钮"));
    QCOMPARE(h.messages.questions.last().title, QStringLiteral("图层有问题"));
    // The question comes before the file dialog. An answer is ready in the chooser, so a save that
    // went ahead would leave a request here.
    QVERIFY(h.chooser.requests.isEmpty());
  }

  // The folders, the list file and the window's size outlive the window: the next one opens its
  // dialogs where this one left off.
  void SettingsCarryOverToTheNextWindow() {
    // Declared outside the block below, so it outlives the first window and carries the settings
    // to the second.
    MemorySettingsStore settings;
    QTemporaryDir folder;
    const QString photos = folder.filePath(QStringLiteral("photos"));
    const QString out = folder.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(photos) && QDir().mkpath(out));
    const QString photo = WriteImage(photos + QStringLiteral("/p.png"), QSize(60, 40));
    const QString scheme = folder.filePath(QStringLiteral("shop.zorv"));
    {
      FakeFileChooser chooser;
      RecordingMessageSink messages;
      FakeClipboard clipboard;
      // The window is declared after the fakes it is given and is therefore destroyed before them.
      MainWindow window(chooser, messages, clipboard, nullptr, &settings);
      window.OpenFiles({photo});
      // The answers are in the order of the two dialogs opened below: first the picture to save,
      // then the list file to export.
      chooser.answers = {out + QStringLiteral("/p_stamped.png"), scheme};
      window.findChild<QAbstractButton*>(QStringLiteral("另存为按钮"))->click();
      // Saving goes on after click() returns, so it is waited for before the export starts and the
      // window closes.
      window.findChild<PictureSaveFlow*>()->WaitForIdle();
      window.findChild<QAbstractButton*>(QStringLiteral("导出方案"))->click();
      window.close();
    }
    // Three different places are remembered: the main image's folder, the folder saved to and the
    // list file with its full path.
    QCOMPARE(settings.Text(SettingsStore::kMainImageFolder), photos);
    QCOMPARE(settings.Text(SettingsStore::kSaveFolder), out);
    QCOMPARE(settings.Text(SettingsStore::kListFile), scheme);
    QVERIFY(!settings.Text(SettingsStore::kWindowSize).isEmpty());

    FakeFileChooser chooser;
    RecordingMessageSink messages;
    FakeClipboard clipboard;
    MainWindow window(chooser, messages, clipboard, nullptr, &settings);
    // This chooser has no answers; the test looks only at what each dialog was asked to start
    // with.
    window.findChild<QAbstractButton*>(QStringLiteral("从文件导入主图片"))->click();
    QCOMPARE(chooser.requests.last().directory, photos);
    window.findChild<QAbstractButton*>(QStringLiteral("导入方案按钮"))->click();
    QCOMPARE(chooser.requests.last().file_name, scheme);
    window.OpenFiles({photo});
    window.findChild<QAbstractButton*>(QStringLiteral("另存为按钮"))->click();
    // Joins a remembered part and a new one: the folder comes from the settings, the name from the
    // open photo, "p.png" giving "p_stamped.png". Without the settings there would be no reason
    // for the folder `out`.
    QCOMPARE(chooser.requests.last().file_name, out + QStringLiteral("/p_stamped.png"));
  }

  // Files named at start-up ("imarok photo.png shop.zorv"): the photo is the main image, the
  // workbook's layers are imported.
  void OpensFilesGivenAtStartUp() {
    Harness h;
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("启动"));
    h.Click(QStringLiteral("文字添加至列表"));
    const QString scheme = h.Path(QStringLiteral("shop.zorv"));
    h.chooser.answers = {scheme};
    h.Click(QStringLiteral("导出方案"));
    // Empties the list after the export, so the single row found at the end can come only from the
    // file.
    h.Click(QStringLiteral("清空列表按钮"));
    const QString photo = WriteImage(h.Path(QStringLiteral("photo.png")), QSize(320, 180));

    // Both kinds of file go into one call, which tells the image from the list file.
    h.window.OpenFiles({photo, scheme});
    QCOMPARE(h.Edit(QStringLiteral("导入主路径"))->text(), photo);
    QCOMPARE(h.Canvas()->size(), QSize(320, 180));
    QCOMPARE(h.Table()->RowCount(), 1);
    QCOMPARE(h.Table()->CellText(0, kTextColumn), QStringLiteral("启动"));
    QCOMPARE(h.messages.messages.last().text,
             QStringLiteral("从文件") + scheme + QStringLiteral("导入了1行数据"));
  }

  void ClickOnThePictureSetsBothPositions_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QPoint>("click");  // in the canvas widget, whose border is 1 pixel
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    // Custom canvas 402 × 302: a client area of 400 × 300.
    QTest::newRow("centred picture") << QSize(200, 100) << QPoint(111, 121) << "10"
                                     << "20";
    // The picture is shown at 400 × 75. Less the border and margins, the click is at (20, 10), and
    // doubling gives 40 and 20. The expected 41 and 21 fit a click taken at the middle of its
    // pixel: 20.5 × 2 and 10.5 × 2.
    QTest::newRow("shrunk by half") << QSize(800, 150) << QPoint(21, 123) << "41"
                                    << "21";
    // The picture begins 100 pixels in, so (50, 50) hits the empty canvas and the position boxes
    // keep their start values.
    QTest::newRow("outside the picture") << QSize(200, 100) << QPoint(50, 50) << "1"
                                         << "1";
    // This picture fills the whole client area, so only the border column at x = 0 can make the
    // click miss it.
    QTest::newRow("on the border") << QSize(400, 300) << QPoint(0, 150) << "1"
                                   << "1";
  }

  void ClickOnThePictureSetsBothPositions() {
    QFETCH(QSize, image);
    QFETCH(QPoint, click);
    QFETCH(QString, x);
    QFETCH(QString, y);
    Harness h;
    h.Click(QStringLiteral("自定义缩放单选框"));
    h.Edit(QStringLiteral("自定义宽编辑框"))->setText(QStringLiteral("402"));
    h.Edit(QStringLiteral("自定义高编辑框"))->setText(QStringLiteral("302"));
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("m.png"), image));
    QTest::mouseClick(h.Canvas(), Qt::LeftButton, {}, click);
    QCOMPARE(h.Edit(QStringLiteral("px"))->text(), x);
    QCOMPARE(h.Edit(QStringLiteral("py"))->text(), y);
    // "1" is what px and py start with, so it stands for "not moved"; a row that expects a real
    // click to give x = 1 would be misread. The picture's boxes start at 0 instead, hence the
    // separate value below.
    const bool moved = x != QLatin1String("1");
    QCOMPARE(h.Edit(QStringLiteral("px1"))->text(), moved ? x : QStringLiteral("0"));
    QCOMPARE(h.Edit(QStringLiteral("py1"))->text(), moved ? y : QStringLiteral("0"));
  }

  void IntegerBoxesIgnoreTypedLetters_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // The digits on both sides of a dropped letter close up, and the blank and the dot go too,
    // leaving "-12".
    QTest::newRow("px: letters dropped, minus kept") << "px"
                                                     << "a-1b2 ."
                                                     << "-12";
    QTest::newRow("字体透明度") << "字体透明度"
                                << "2x5"
                                << "25";
    QTest::newRow("水印缩放") << "水印缩放"
                              << "5%"
                              << "5";
    QTest::newRow("自定义宽编辑框") << "自定义宽编辑框"
                                    << "8o0"
                                    << "80";
    QTest::newRow("文本内容 is free text") << "文本内容"
                                           << "a-1 b"
                                           << "a-1 b";
    QTest::newRow("字体选择 is free text") << "字体选择"
                                           << "Sans 2"
                                           << "Sans 2";
  }

  void IntegerBoxesIgnoreTypedLetters() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Harness h;
    QLineEdit* edit = h.Edit(box);
    // The custom width box starts disabled and would ignore the keys.
    edit->setEnabled(true);
    edit->clear();
    // Typed key by key, so that each character is accepted or dropped by itself, as for a user.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), expected);
  }

  void PreviewOfAnUnreadableMainImageSaysWhy() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(h.Path(QStringLiteral("missing.png")));
    h.Click(QStringLiteral("文本预览"));
    // The bar starts with a maximum of 100, so 1 shows that a preview pass has really begun.
    QTRY_COMPARE(h.Find<QProgressBar>(QStringLiteral("总进度"))->maximum(), 1);
    QTRY_VERIFY(h.Canvas()->Problem().startsWith(QStringLiteral("无法预览")));
    QVERIFY(h.Canvas()->Picture().isNull());
  }

  void ProgressStartsAtZeroForEachPass() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(60, 60)));
    auto* progress = h.Find<QProgressBar>(QStringLiteral("总进度"));
    h.Click(QStringLiteral("文本预览"));
    // The first pass must have run to its end, so that there is a full bar for the second one to
    // reset.
    QTRY_COMPARE(progress->value(), progress->maximum());
    h.Click(QStringLiteral("文本预览"));
    // Compared at once and not with QTRY_COMPARE: the new pass soon counts up again, and the zero
    // would be missed.
    QCOMPARE(progress->value(), 0);
  }

  // The line under the canvas names a mark the preview shows less than half of.
  void CutMarksAreNamedUnderTheCanvas() {
    Harness h;
    h.EditRedSquareOnWhite();
    const auto* note = h.Find<QLabel>(QStringLiteral("预览警告"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    QVERIFY(note->isHidden());
    // The same mark is now in the list too, where it lies fully on the image. The note must name
    // only the edited one that is moved away next.
    h.Click(QStringLiteral("文字添加至列表"));
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("500"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_VERIFY(note->isVisibleTo(&h.window));
    QCOMPARE(note->text(), QStringLiteral("正在编辑的文字“■” 落在图片之外"));
    // Compares the two positions instead of fixed numbers, since the canvas changes its height
    // with the image.
    QVERIFY(note->geometry().top() > h.Canvas()->geometry().bottom());
    // Still partly on the image, so the wording changes from "outside" to "cut by more than half".
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("112"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_COMPARE(note->text(), QStringLiteral("正在编辑的文字“■” 被图片边缘切去一半以上"));
    // Back at the first position nothing is cut, and the note has to go away again and not keep
    // its last text.
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("1"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_VERIFY(note->isHidden());
  }
};

// Written out instead of QTEST_MAIN because the screen size has to be set for the run. The highest
// fixed window expected above is 1151, which fits into 1200.
int main(int argc, char* argv[]) {
  // The screen of the display the window was described for: every size the window asks for up
  // to 1481 × 1200 fits.
  return RunOnOffscreenScreen<MainWindowTest>(argc, argv, QSize(1600, 1200));
}
#include "main_window_test.moc"
