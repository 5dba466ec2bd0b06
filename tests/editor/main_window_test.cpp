#include "editor/main_window.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QColorSpace>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <exiv2/exiv2.hpp>

#include "document/layer_table.h"
#include "editor/colour_picker_button.h"
#include "editor/image_open_dialog.h"
#include "editor/picture_save_flow.h"
#include "editor/preview_canvas.h"
#include "fakes.h"
#include "offscreen_screen.h"
#include "window_harness.h"

namespace {

QString Caption(const QWidget* widget) {
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
  if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->currentText();
  return {};
}

int RedPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++count;
    }
  }
  return count;
}

const QString kHint = QStringLiteral("点击右侧按钮选择或拖放至此编辑框");

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsWithEveryControlInPlace_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("enabled");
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
    row("标签15", QStringLiteral("图片"), {10, 16, 26, 17});
    row("导入主路径", kHint, {40, 13, 894, 20});
    row("从文件导入主图片", QStringLiteral("从文件导入"), {936, 11, 72, 24});
    row("标签17", QStringLiteral("预览缩放:"), {1011, 17, 56, 13});
    row("自动缩放单选框", QStringLiteral("按图片大小自动缩放"), {1068, 15, 128, 18});
    row("自定义缩放单选框", QStringLiteral("使用自定义宽高:"), {1199, 15, 110, 18});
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
    const QWidget* control = h.Find(QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(Caption(control), caption);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->isEnabled(), enabled);
    QVERIFY(control->isVisible());
  }

  void StartsAsAFixedWindowInItsInitialState() {
    Harness h;
    QVERIFY(h.exposed);
    QCOMPARE(h.window.windowTitle(), QStringLiteral("Imarok"));
    QCOMPARE(h.window.size(), QSize(1481, 915));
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
    QCOMPARE(h.Find<ColourPickerButton>(QStringLiteral("颜色选择器1"))->Colour(), 0);
  }

  void ShowsTheLayerListAsAReport() {
    Harness h;
    const auto* list = h.Find<QTableView>(QStringLiteral("列表"));
    QCOMPARE(h.Table()->rowCount(), 0);
    QCOMPARE(list->model()->columnCount(), 34);  // the 13, the layout, then the effect columns
    const QList<int> widths = {40, 50, 75, 75, 50, 60, 55, 55, 100, 100, 40, 50,
                               70, 55, 45, 50, 50, 50, 75, 70, 60,  95,  70, 70,
                               85, 90, 85, 80, 80, 50, 55, 75, 75,  75};
    for (int column = 0; column < widths.size(); ++column) {
      QCOMPARE(list->horizontalHeader()->sectionSize(column), widths[column]);
    }
    QCOMPARE(list->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("P-Rotate"));
    QCOMPARE(list->model()->headerData(18, Qt::Horizontal).toString(), QStringLiteral("Design"));
    QVERIFY(!list->horizontalHeader()->sectionsClickable());
    QVERIFY(!list->verticalHeader()->isVisible());
    QVERIFY(list->showGrid());
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
  }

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
    QTest::newRow("2940x1000: single-precision ratio") << QSize(2940, 1000) << false << ""
                                                       << "" << QSize(1470, 499) << 824 << true;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << false << ""
                               << "" << QSize(1470, 826) << 1151 << true;
    // -1: as high as the screen allows.
    QTest::newRow("1000x3000: canvas takes the screen's height")
        << QSize(1000, 3000) << false << ""
        << "" << QSize(1000, -1) << -1 << true;
    QTest::newRow("1470 wide: not scaled") << QSize(1470, 100) << false << ""
                                           << "" << QSize(1470, 100) << 425 << true;
    QTest::newRow("custom 800/600") << QSize(2000, 500) << true << "800"
                                    << "600" << QSize(800, 600) << 925 << true;
    QTest::newRow("custom empty") << QSize(800, 600) << true << ""
                                  << "" << QSize(0, 0) << 325 << true;
    QTest::newRow("custom negative") << QSize(800, 600) << true << "-5"
                                     << "-7" << QSize(0, 0) << 325 << true;
    // A path that names no picture keeps the canvas's size (here the start size).
    QTest::newRow("missing file") << QSize() << false << ""
                                  << "" << QSize(1470, 587) << 915 << false;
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
    if (image.isEmpty() && image.isValid()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("this is not a picture");
    } else if (image.isValid()) {
      WriteImage(path, image);
    }
    if (custom) {
      h.Click(QStringLiteral("自定义缩放单选框"));
      h.Edit(QStringLiteral("自定义宽编辑框"))->setText(custom_width);
      h.Edit(QStringLiteral("自定义高编辑框"))->setText(custom_height);
    }
    h.Edit(QStringLiteral("导入主路径"))->setText(path);
    if (window_height < 0) window_height = h.ScreenHigh();
    if (canvas.height() < 0) canvas.setHeight(window_height - 325);
    QCOMPARE(h.Canvas()->size(), canvas);
    QCOMPARE(h.Canvas()->pos(), QPoint(2, 293));
    QCOMPARE(h.window.size(), QSize(1481, window_height));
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
    QVERIFY(QFile::resize(path, QFileInfo(path).size() - 10));
    h.Edit(QStringLiteral("导入主路径"))->setText(path);
    QVERIFY(h.Canvas()->Picture().isNull());
    QCOMPARE(h.Canvas()->size(), QSize(1470, 587));  // kept, as for any path naming no picture
    QVERIFY(h.Canvas()->Problem().contains(QStringLiteral("truncated")));
    QVERIFY(h.Canvas()->Problem().contains(path));
  }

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
    QCOMPARE(h.chooser.requests.last().filter, kPictureFilter);
    QVERIFY(kPictureFilter.startsWith(QStringLiteral("PNG图片 (*.png);;JPG图片 (*.jpg);;")));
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

  void ClickOnThePictureSetsBothPositions_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QPoint>("click");  // in the canvas widget, whose border is 1 pixel
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    // Custom canvas 402 × 302: a client area of 400 × 300.
    QTest::newRow("centred picture") << QSize(200, 100) << QPoint(111, 121) << "10"
                                     << "20";
    QTest::newRow("shrunk by half") << QSize(800, 150) << QPoint(21, 123) << "41"
                                    << "21";
    QTest::newRow("outside the picture") << QSize(200, 100) << QPoint(50, 50) << "1"
                                         << "1";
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
    const bool moved = x != QLatin1String("1");
    QCOMPARE(h.Edit(QStringLiteral("px1"))->text(), moved ? x : QStringLiteral("0"));
    QCOMPARE(h.Edit(QStringLiteral("py1"))->text(), moved ? y : QStringLiteral("0"));
  }

  void ColourPickerWritesTheFontColour_data() {
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("text");
    QTest::newRow("red") << QColor(Qt::red) << "255";
    QTest::newRow("blue") << QColor(Qt::blue) << "16711680";
    QTest::newRow("lime") << QColor(0, 255, 0) << "65280";
    QTest::newRow("white") << QColor(Qt::white) << "16777215";
  }
  void ColourPickerWritesTheFontColour() {
    QFETCH(QColor, colour);
    QFETCH(QString, text);
    Harness h;
    auto* picker = h.Find<ColourPickerButton>(QStringLiteral("颜色选择器1"));
    QToolButton* swatch = nullptr;
    for (QToolButton* button : picker->findChildren<QToolButton*>()) {
      if (button->property(ColourPickerButton::kSwatchColourProperty).value<QColor>() == colour) {
        swatch = button;
      }
    }
    QVERIFY(swatch);
    swatch->click();
    QLineEdit* box = h.Edit(QStringLiteral("字体颜色"));
    QCOMPARE(box->text(), text);
    QCOMPARE(box->palette().color(QPalette::Text), colour);
    QCOMPARE(picker->Colour(), text.toInt());
  }

  void PickerOffersOtherColoursButNoTransparency() {
    Harness h;
    auto* picker = h.Find<ColourPickerButton>(QStringLiteral("颜色选择器1"));
    QStringList entries;
    for (const QAction* action : picker->menu()->actions()) entries.append(action->text());
    QVERIFY(entries.contains(QStringLiteral("其它颜色...")));
    for (const QToolButton* button : picker->findChildren<QToolButton*>()) {
      const QVariant colour = button->property(ColourPickerButton::kSwatchColourProperty);
      if (colour.isValid()) QCOMPARE(colour.value<QColor>().alpha(), 255);
    }
  }

  // "其它颜色..." asks for any colour; a translucent answer is taken opaque, a cancel keeps it.
  void OtherColourAsksTheChooser() {
    struct AnsweringChooser : ColourChooser {
      std::optional<QColor> ChooseColour(const QColor& initial, QWidget*) override {
        asked_with.append(initial);
        return answer;
      }
      std::optional<QColor> answer;
      QList<QColor> asked_with;
    } chooser;
    Harness h;
    auto* picker = h.Find<ColourPickerButton>(QStringLiteral("颜色选择器1"));
    picker->UseColourChooser(chooser);
    QAction* other = nullptr;
    for (QAction* action : picker->menu()->actions()) {
      if (action->text() == QStringLiteral("其它颜色...")) other = action;
    }
    QVERIFY(other);

    chooser.answer = QColor(10, 20, 30, 128);
    other->trigger();
    QCOMPARE(h.Edit(QStringLiteral("字体颜色"))->text(), QStringLiteral("1971210"));
    QCOMPARE(picker->Colour(), 0x1E140A);

    chooser.answer = std::nullopt;
    other->trigger();
    QCOMPARE(chooser.asked_with.last(), QColor(10, 20, 30));
    QCOMPARE(h.Edit(QStringLiteral("字体颜色"))->text(), QStringLiteral("1971210"));
  }

  void FontColourDigitsTakeTheirColour() {
    Harness h;
    QLineEdit* box = h.Edit(QStringLiteral("字体颜色"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("255"));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::red));
    box->setText(QStringLiteral("16711680"));
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::blue));
  }

  void IntegerBoxesIgnoreTypedLetters_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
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
    edit->setEnabled(true);
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), expected);
  }

  void IntegerBoxesTakePastedText() {
    Harness h;
    QLineEdit* edit = h.Edit(QStringLiteral("px"));
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("abc"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("ab"));
  }

  void ButtonsAddAndClearRows() {
    Harness h;
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("-5"));
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("你好"));
    h.Find<QComboBox>(QStringLiteral("字体类型"))->setCurrentIndex(5);
    h.Click(QStringLiteral("文字添加至列表"));
    h.Edit(QStringLiteral("导入路径"))->setText(QStringLiteral("C:\\pics\\logo.png"));
    h.Click(QStringLiteral("图片添加至列表"));

    const LayerTable* table = h.Table();
    QCOMPARE(table->RowCount(), 2);
    const QStringList text_row = {"1", "Txt",      "-5",   "1",   "10",   "0",   "5",
                                  "0", "微软雅黑", "你好", "255", "Null", "Null"};
    const QStringList picture_row = {"2",    "Pic",  "0",    "0",        "Null",
                                     "Null", "Null", "Null", "logo.png", "C:\\pics\\logo.png",
                                     "Null", "100",  "0"};
    for (int column = 0; column < 13; ++column) {
      QCOMPARE(table->CellText(0, column), text_row[column]);
      QCOMPARE(table->CellText(1, column), picture_row[column]);
    }

    h.Click(QStringLiteral("清空列表按钮"));
    QCOMPARE(table->RowCount(), 0);
    h.Click(QStringLiteral("图片添加至列表"));
    QCOMPARE(table->CellText(0, 0), QStringLiteral("1"));
    QVERIFY(h.messages.messages.isEmpty());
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
    h.Click(QStringLiteral("清空列表按钮"));
    const QString photo = WriteImage(h.Path(QStringLiteral("photo.png")), QSize(320, 180));

    h.window.OpenFiles({photo, scheme});
    QCOMPARE(h.Edit(QStringLiteral("导入主路径"))->text(), photo);
    QCOMPARE(h.Canvas()->size(), QSize(320, 180));
    QCOMPARE(h.Table()->RowCount(), 1);
    QCOMPARE(h.Table()->CellText(0, kTextColumn), QStringLiteral("启动"));
    QCOMPARE(h.messages.messages.last().text,
             QStringLiteral("从文件") + scheme + QStringLiteral("导入了1行数据"));
  }

  void ExchangeButtonsMoveTheListOutAndBackIn() {
    Harness h;
    QStringList busy_buttons;  // exchange buttons found enabled while a message was shown
    h.messages.on_message = [&] {
      for (const char* name :
           {"清空列表按钮", "导入方案按钮", "导出方案", "导出为E", "导出为json", "导入json"}) {
        if (h.Find(QString::fromUtf8(name))->isEnabled()) busy_buttons.append(name);
      }
    };
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("往返"));
    h.Click(QStringLiteral("文字添加至列表"));
    const LayerRow row = h.Table()->Rows().front();

    h.Click(QStringLiteral("导出为E"));
    QCOMPARE(h.messages.messages.last().text, QStringLiteral("已将指令置于剪贴板"));
    QVERIFY(h.clipboard.GetClipboardText().startsWith(QStringLiteral("TxtToPic")));

    h.Click(QStringLiteral("导出为json"));
    QCOMPARE(h.messages.messages.last().text, QStringLiteral("json已复制进剪辑板"));
    h.Click(QStringLiteral("清空列表按钮"));
    h.Click(QStringLiteral("导入json"));
    QCOMPARE(h.messages.messages.last().text, QStringLiteral("导入成功"));
    QCOMPARE(h.Table()->Rows(), QVector<LayerRow>{row});

    const QString scheme = h.Path(QStringLiteral("方案.zorv"));
    h.chooser.answers = {scheme};
    h.Click(QStringLiteral("导出方案"));
    QCOMPARE(h.messages.messages.last().text, QStringLiteral("导出成功→") + scheme);
    h.Click(QStringLiteral("清空列表按钮"));
    h.chooser.answers = {scheme};
    h.Click(QStringLiteral("导入方案按钮"));
    QCOMPARE(h.Table()->RowCount(), 1);
    QCOMPARE(h.Table()->CellText(0, kTextColumn), QStringLiteral("往返"));

    h.Click(QStringLiteral("清空列表按钮"));
    Drop(h.Find<QTableView>(QStringLiteral("列表"))->viewport(), {scheme});
    QCOMPARE(h.messages.messages.last().text,
             QStringLiteral("从文件") + scheme + QStringLiteral("导入了1行数据"));
    QCOMPARE(h.Table()->RowCount(), 1);

    QCOMPARE(h.messages.messages.size(), 6);
    QVERIFY2(busy_buttons.isEmpty(), qPrintable(busy_buttons.join(u' ')));
    QVERIFY(h.Find(QStringLiteral("导入json"))->isEnabled());
  }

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

  void TextPreviewDrawsTheEditedText() {
    Harness h;
    h.EditRedSquareOnWhite();
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("0"));
    h.Edit(QStringLiteral("py"))->setText(QStringLiteral("0"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_VERIFY(RedPixels(h.Canvas()->Picture()) > 100);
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
    QTest::qWait(50);
    QCOMPARE(h.Canvas()->Picture().pixelColor(65, 5), QColor(Qt::red));
    QCOMPARE(h.Canvas()->Picture().pixelColor(5, 5), QColor(Qt::white));
  }

  void PreviewOfAnUnreadableMainImageSaysWhy() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(h.Path(QStringLiteral("missing.png")));
    h.Click(QStringLiteral("文本预览"));
    QTRY_COMPARE(h.Find<QProgressBar>(QStringLiteral("总进度"))->maximum(), 1);
    QTRY_VERIFY(h.Canvas()->Problem().startsWith(QStringLiteral("无法预览")));
    QVERIFY(h.Canvas()->Picture().isNull());
  }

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

  // A layer just added to the list and unchanged is drawn once; changed, it is drawn on top. A
  // laid-out one too, though its row holds pixels where its boxes hold the offset.
  void EditedLayerJustAddedIsNotDrawnTwice_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<bool>("percent");
    QTest::newRow("in pixels") << 0 << false;
    QTest::newRow("bottom right, percent") << 5 << true;
    QTest::newRow("centre, pixels") << 9 << false;
  }
  void EditedLayerJustAddedIsNotDrawnTwice() {
    QFETCH(int, anchor);
    QFETCH(bool, percent);
    Harness h;
    h.EditRedSquareOnWhite();
    h.Edit(QStringLiteral("字体透明度"))->setText(QStringLiteral("128"));  // translucent
    h.Find<QComboBox>(QStringLiteral("文字锚点"))->setCurrentIndex(anchor);
    h.Find<QComboBox>(QStringLiteral("文字单位"))->setCurrentIndex(percent ? 1 : 0);
    if (percent) h.Edit(QStringLiteral("字体大小"))->setText(QStringLiteral("50"));
    const auto preview = [&h] {
      h.Canvas()->SetPicture({});
      h.Click(QStringLiteral("文本预览"));
      if (!QTest::qWaitFor([&h] { return !h.Canvas()->Picture().isNull(); })) return QImage();
      return h.Canvas()->Picture();
    };
    const auto green = [](const QImage& image) {
      qint64 sum = 0;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) sum += qGreen(image.pixel(x, y));
      }
      return sum;
    };
    const QImage once = preview();
    QVERIFY(!once.isNull());
    h.Click(QStringLiteral("文字添加至列表"));
    QCOMPARE(preview(), once);
    h.Edit(QStringLiteral("字体透明度"))->setText(QStringLiteral("127"));
    QVERIFY(green(preview()) < green(once));  // the listed layer and the edited one over it
  }

  // The line under the canvas names a mark the preview shows less than half of.
  void CutMarksAreNamedUnderTheCanvas() {
    Harness h;
    h.EditRedSquareOnWhite();
    const auto* note = h.Find<QLabel>(QStringLiteral("预览警告"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    QVERIFY(note->isHidden());
    h.Click(QStringLiteral("文字添加至列表"));
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("500"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_VERIFY(note->isVisibleTo(&h.window));
    QCOMPARE(note->text(), QStringLiteral("正在编辑的文字“■” 落在图片之外"));
    QVERIFY(note->geometry().top() > h.Canvas()->geometry().bottom());
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("112"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_COMPARE(note->text(), QStringLiteral("正在编辑的文字“■” 被图片边缘切去一半以上"));
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("1"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_VERIFY(note->isHidden());
  }

  void ProgressStartsAtZeroForEachPass() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(60, 60)));
    auto* progress = h.Find<QProgressBar>(QStringLiteral("总进度"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_COMPARE(progress->value(), progress->maximum());
    h.Click(QStringLiteral("文本预览"));
    QCOMPARE(progress->value(), 0);
  }

  void TypedColourShowsWhollyAndMovesThePicker() {
    Harness h;
    QLineEdit* box = h.Edit(QStringLiteral("字体颜色"));
    box->clear();
    QTest::keyClicks(box, QStringLiteral("16777215"));
    QCOMPARE(h.Find<ColourPickerButton>(QStringLiteral("颜色选择器1"))->Colour(), 16777215);
    QCOMPARE(box->toolTip(), QStringLiteral("16777215"));
    box->end(false);  // with the caret at the end the first digit is still at the left edge
    QCOMPARE(box->cursorPositionAt(QPoint(4, 7)), 0);
    QCOMPARE(box->geometry(), QRect(160, 33, 64, 14));
  }

  // The layout columns after the 13 are reached by scrolling sideways; new rows still show whole.
  void ListShowsNewRowsAboveItsScrollBar() {
    Harness h;
    auto* list = h.Find<QTableView>(QStringLiteral("列表"));
    QTRY_VERIFY(list->horizontalScrollBar()->isVisible());
    for (int i = 0; i < 20; ++i) h.Click(QStringLiteral("文字添加至列表"));
    const QModelIndex last = h.Table()->index(19, 0);
    QTRY_VERIFY(list->viewport()->rect().contains(list->visualRect(last)));
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
  }
};

int main(int argc, char* argv[]) {
  // The screen of the display the window was described for: every size the window asks for up
  // to 1481 × 1200 fits.
  return RunOnOffscreenScreen<MainWindowTest>(argc, argv, QSize(1600, 1200));
}
#include "main_window_test.moc"
