// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QComboBox>
#include <QTest>
#include <functional>

#include "window_harness.h"

namespace {

/// One step done to the window of a test.
using Step = std::function<void(Harness&)>;

}  // namespace

Q_DECLARE_METATYPE(Step)

class LivePreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void ChangesPreviewByThemselves_data() {
    QTest::addColumn<Step>("setup");
    QTest::addColumn<Step>("change");
    const Step nothing = [](Harness&) {};
    const Step red_picture = [](Harness& h) {
      h.Edit(QStringLiteral("导入路径"))->setText(h.Path("red.png"));
    };
    QTest::newRow("picture path typed") << nothing << red_picture;
    QTest::newRow("text colour typed") << nothing << Step([](Harness& h) {
      h.Edit(QStringLiteral("字体颜色"))->setText(QStringLiteral("255"));
    });
    QTest::newRow("row added") << nothing << Step([](Harness& h) {
      h.Edit(QStringLiteral("字体颜色"))->setText(QStringLiteral("255"));
      h.Click(QStringLiteral("文字添加至列表"));
      h.Edit(QStringLiteral("px"))->setText(QStringLiteral("500"));  // edited text off the image
    });
    // Left of the image; centred, its left half shows.
    QTest::newRow("picture anchor chosen") << Step([red_picture](Harness& h) {
      red_picture(h);
      h.Edit(QStringLiteral("px1"))->setText(QStringLiteral("-100"));
    }) << Step([](Harness& h) {
      h.Find<QComboBox>(QStringLiteral("图片锚点"))->setCurrentIndex(9);
    });
  }
  // No preview button is pressed: a pause after the change, the canvas shows it.
  void ChangesPreviewByThemselves() {
    QFETCH(Step, setup);
    QFETCH(Step, change);
    Harness h;
    SetUpRedOnWhite(h);
    setup(h);
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    QTRY_VERIFY(h.PreviewsIdle());  // the previews of the setup are through
    QCOMPARE(RedPixels(h.Canvas()->Picture()), 0);

    change(h);
    // Nothing happens before the pause is over.
    QCOMPARE(RedPixels(h.Canvas()->Picture()), 0);
    QTRY_VERIFY(RedPixels(h.Canvas()->Picture()) > 0);
  }

  // Undoing a change previews the list as it was.
  void UndoPreviewsByItself() {
    Harness h;
    SetUpRedOnWhite(h);
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    QTRY_VERIFY(h.PreviewsIdle());
    QCOMPARE(RedPixels(h.Canvas()->Picture()), 0);
    h.Edit(QStringLiteral("字体颜色"))->setText(QStringLiteral("255"));
    h.Click(QStringLiteral("文字添加至列表"));
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("500"));  // edited text off the image
    QTRY_VERIFY(RedPixels(h.Canvas()->Picture()) > 0);
    h.Click(QStringLiteral("撤销按钮"));
    QTRY_COMPARE(RedPixels(h.Canvas()->Picture()), 0);
  }

  // A main image that cannot be read keeps its problem line: nothing previews over it.
  void NoPreviewWithoutAMainImage() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(h.Path("missing.png"));
    const QString problem = h.Canvas()->Problem();
    QVERIFY(!problem.isEmpty());
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("改"));
    QVERIFY(!h.PreviewsIdle());  // the pause runs
    QTRY_VERIFY(h.PreviewsIdle());
    QCOMPARE(h.Canvas()->Problem(), problem);
  }

 private:
  // A white main image, black text of 40 pixels and a red picture beside it, not yet used.
  static void SetUpRedOnWhite(Harness& h) {
    WriteImage(h.Path("red.png"), QSize(20, 20), Qt::red);
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("m.png"), QSize(200, 100)));
    h.Edit(QStringLiteral("字体大小"))->setText(QStringLiteral("40"));
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("■■"));
  }
};

QTEST_MAIN(LivePreviewTest)
#include "live_preview_test.moc"
