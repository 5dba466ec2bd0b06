// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The text layer panel in the window: the colour picker and the colour box, the integer boxes,
// the text preview.
#include "editor/text_layer_panel.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "editor/colour_chooser.h"
#include "editor/colour_picker_button.h"
#include "editor/preview_canvas.h"
#include "offscreen_screen.h"
#include "window_harness.h"

class TextLayerPanelTest : public QObject {
  Q_OBJECT

 private slots:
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

  // The digits are drawn in the box's text colour whatever colour they name (white on a white
  // box was invisible); the picker beside them shows the colour.
  void FontColourDigitsStayReadable_data() {
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("white") << "16777215" << QColor(Qt::white);
    QTest::newRow("red") << "255" << QColor(Qt::red);
  }
  void FontColourDigitsStayReadable() {
    QFETCH(QString, digits);
    QFETCH(QColor, colour);
    Harness h;
    QLineEdit* box = h.Edit(QStringLiteral("字体颜色"));
    const QColor text = box->palette().color(QPalette::Text);
    box->clear();
    QTest::keyClicks(box, digits);
    QCOMPARE(box->text(), digits);
    QCOMPARE(box->palette().color(QPalette::Text), text);
    QCOMPARE(h.Find<ColourPickerButton>(QStringLiteral("颜色选择器1"))->Colour(),
             colour.red() | colour.green() << 8 | colour.blue() << 16);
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

  void TextPreviewDrawsTheEditedText() {
    Harness h;
    h.EditRedSquareOnWhite();
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("0"));
    h.Edit(QStringLiteral("py"))->setText(QStringLiteral("0"));
    h.Click(QStringLiteral("文本预览"));
    QTRY_VERIFY(RedPixels(h.Canvas()->Picture()) > 100);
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
};

int main(int argc, char* argv[]) {
  // The screen of the display the window was described for: every size the window asks for up
  // to 1481 × 1200 fits.
  return RunOnOffscreenScreen<TextLayerPanelTest>(argc, argv, QSize(1600, 1200));
}
#include "text_layer_panel_test.moc"
