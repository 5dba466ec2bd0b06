#include <QComboBox>
#include <QTest>

#include "window_harness.h"

namespace {

int RedPixels(const QImage& image) {
  int count = 0;
  const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < straight.height(); ++y) {
    for (int x = 0; x < straight.width(); ++x) {
      const QRgb c = straight.pixel(x, y);
      if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) ++count;
    }
  }
  return count;
}

}  // namespace

class LivePreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void ChangesPreviewByThemselves_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("picture path typed") << "picture";
    QTest::newRow("text colour typed") << "text";
    QTest::newRow("row added") << "add";
    QTest::newRow("row undone") << "undo";
    QTest::newRow("picture anchor chosen") << "anchor";
  }
  // No preview button is pressed: a pause after the change, the canvas shows it.
  void ChangesPreviewByThemselves() {
    QFETCH(QString, change);
    Harness h;
    const QString red = WriteImage(h.Path("red.png"), QSize(20, 20), Qt::red);
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("m.png"), QSize(200, 100)));
    h.Edit(QStringLiteral("字体大小"))->setText(QStringLiteral("40"));
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("■■"));
    if (change == "anchor") {
      // Left of the image; centred, its left half shows.
      h.Edit(QStringLiteral("导入路径"))->setText(red);
      h.Edit(QStringLiteral("px1"))->setText(QStringLiteral("-100"));
    }
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    QTest::qWait(300);  // the previews of the setup are through
    QCOMPARE(RedPixels(h.Canvas()->Picture()), 0);

    if (change == "anchor") {
      h.Find<QComboBox>(QStringLiteral("图片锚点"))->setCurrentIndex(9);
    } else if (change == "picture") {
      h.Edit(QStringLiteral("导入路径"))->setText(red);
    } else if (change == "text") {
      h.Edit(QStringLiteral("字体颜色"))->setText(QStringLiteral("255"));
    } else {
      h.Edit(QStringLiteral("字体颜色"))->setText(QStringLiteral("255"));
      h.Click(QStringLiteral("文字添加至列表"));
      h.Edit(QStringLiteral("px"))->setText(QStringLiteral("500"));  // edited text off the image
      if (change == "undo") {
        QTRY_VERIFY(RedPixels(h.Canvas()->Picture()) > 0);
        h.Click(QStringLiteral("撤销按钮"));
        QTRY_COMPARE(RedPixels(h.Canvas()->Picture()), 0);
        return;
      }
    }
    // Nothing happens before the pause is over.
    QCOMPARE(RedPixels(h.Canvas()->Picture()), 0);
    QTRY_VERIFY(RedPixels(h.Canvas()->Picture()) > 0);
  }

  // A main image that cannot be read keeps its problem line: nothing previews over it.
  void NoPreviewWithoutAMainImage() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(h.Path("missing.png"));
    const QString problem = h.Canvas()->Problem();
    QVERIFY(!problem.isEmpty());
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("改"));
    QTest::qWait(400);
    QCOMPARE(h.Canvas()->Problem(), problem);
  }
};

QTEST_MAIN(LivePreviewTest)
#include "live_preview_test.moc"
