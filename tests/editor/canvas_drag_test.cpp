// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QComboBox>
#include <QTest>
#include <QUndoStack>

#include "editor/layer_list_editor.h"
#include "window_harness.h"

namespace {

/// A window with a 402 × 302 canvas (400 × 300 inside its border) over a main image of `image`
/// size, and a red 40 px square text at (20, 20) and a red 20 × 20 picture at (100, 50).
struct DragHarness : Harness {
  explicit DragHarness(const QSize& image) {
    Click(QStringLiteral("自定义缩放单选框"));
    Edit(QStringLiteral("自定义宽编辑框"))->setText(QStringLiteral("402"));
    Edit(QStringLiteral("自定义高编辑框"))->setText(QStringLiteral("302"));
    Edit(QStringLiteral("导入主路径"))->setText(WriteImage(Path("m.png"), image));
    Edit(QStringLiteral("px"))->setText(QStringLiteral("20"));
    Edit(QStringLiteral("py"))->setText(QStringLiteral("20"));
    Edit(QStringLiteral("字体大小"))->setText(QStringLiteral("40"));
    Edit(QStringLiteral("字体颜色"))->setText(QStringLiteral("255"));
    Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("■"));
    Edit(QStringLiteral("导入路径"))->setText(WriteImage(Path("red.png"), {20, 20}, Qt::red));
    Edit(QStringLiteral("px1"))->setText(QStringLiteral("100"));
    Edit(QStringLiteral("py1"))->setText(QStringLiteral("50"));
  }
  /// The canvas point over a pixel of the picture, shrunk by `scale` and centred.
  QPoint At(const QPoint& pixel, const QSize& image, double scale) const {
    const QSize shown = image * scale;
    const QPoint origin(1 + (400 - shown.width()) / 2, 1 + (300 - shown.height()) / 2);
    return origin + QPoint(int(pixel.x() * scale), int(pixel.y() * scale));
  }
  QPoint Position(const char* x, const char* y) const {
    return {Edit(QString::fromUtf8(x))->text().toInt(), Edit(QString::fromUtf8(y))->text().toInt()};
  }
  /// A row's x and y cells.
  QPoint RowAt(int row) const {
    const LayerRow& cells = Table()->Rows().at(row);
    return {cells.cells[kXColumn].toInt(), cells.cells[kYColumn].toInt()};
  }
  QUndoStack* Stack() const { return window.findChild<LayerListEditor*>()->Stack(); }
  QVector<int> Selected() const {
    QVector<int> rows;
    for (const QModelIndex& index :
         Find<QTableView>(QStringLiteral("列表"))->selectionModel()->selectedRows()) {
      rows.append(index.row());
    }
    return rows;
  }
  /// Drags with the left button from one picture pixel to another (full size on the canvas).
  void Drag(const QPoint& from, const QPoint& to, const QSize& image) {
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, At(from, image, 1.0));
    QTest::mouseMove(Canvas(), At((from + to) / 2, image, 1.0));
    QTest::mouseMove(Canvas(), At(to, image, 1.0));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, At(to, image, 1.0));
  }
  /// Lists the text square (row 1) and the red picture (row 2), as their groups hold them.
  void ListBoth() {
    QTRY_VERIFY(!Canvas()->Picture().isNull());
    Click(QStringLiteral("文字添加至列表"));
    Click(QStringLiteral("图片添加至列表"));
  }
};

}  // namespace

class CanvasDragTest : public QObject {
  Q_OBJECT

 private slots:
  void DragMovesTheEditedLayer_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<double>("scale");     // of the picture on the canvas
    QTest::addColumn<QString>("preview");  // the group previewed, whose layer is edited
    QTest::addColumn<QPoint>("press");     // picture pixels
    QTest::addColumn<QPoint>("drag");      // picture pixels
    QTest::addColumn<QPoint>("text");      // px, py afterwards
    QTest::addColumn<QPoint>("picture");   // px1, py1 afterwards
    QTest::newRow("text, full size") << QSize(200, 100) << 1.0 << "文本预览" << QPoint(30, 40)
                                     << QPoint(50, 10) << QPoint(70, 30) << QPoint(100, 50);
    QTest::newRow("text, shrunk by half") << QSize(800, 600) << 0.5 << "文本预览" << QPoint(30, 40)
                                          << QPoint(200, -10) << QPoint(220, 10) << QPoint(100, 50);
    QTest::newRow("picture") << QSize(200, 100) << 1.0 << "图片预览" << QPoint(110, 60)
                             << QPoint(-60, 20) << QPoint(20, 20) << QPoint(40, 70);
    // A press off the edited layer is a click: both positions take the pixel, as before.
    QTest::newRow("click beside the text")
        << QSize(200, 100) << 1.0 << "文本预览" << QPoint(150, 80) << QPoint(0, 0)
        << QPoint(150, 80) << QPoint(150, 80);
  }
  void DragMovesTheEditedLayer() {
    QFETCH(QSize, image);
    QFETCH(double, scale);
    QFETCH(QString, preview);
    QFETCH(QPoint, press);
    QFETCH(QPoint, drag);
    QFETCH(QPoint, text);
    QFETCH(QPoint, picture);
    DragHarness h(image);
    h.Click(preview);
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    const QPoint from = h.At(press, image, scale);
    QTest::mousePress(h.Canvas(), Qt::LeftButton, {}, from);
    const QPoint to = h.At(press + drag, image, scale);
    QTest::mouseMove(h.Canvas(), (from + to) / 2);
    QTest::mouseMove(h.Canvas(), to);
    QTest::mouseRelease(h.Canvas(), Qt::LeftButton, {}, to);
    QCOMPARE(h.Position("px", "py"), text);
    QCOMPARE(h.Position("px1", "py1"), picture);
  }

  void ArrowKeysNudgeTheEditedLayer_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("text");
    QTest::newRow("right") << int(Qt::Key_Right) << false << QPoint(21, 20);
    QTest::newRow("up") << int(Qt::Key_Up) << false << QPoint(20, 19);
    QTest::newRow("shift+left") << int(Qt::Key_Left) << true << QPoint(10, 20);
    QTest::newRow("shift+down") << int(Qt::Key_Down) << true << QPoint(20, 30);
  }
  void ArrowKeysNudgeTheEditedLayer() {
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QPoint, text);
    DragHarness h(QSize(200, 100));
    h.Click(QStringLiteral("文本预览"));
    h.Canvas()->setFocus();
    QTest::keyClick(h.Canvas(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(h.Position("px", "py"), text);
    QCOMPARE(h.Position("px1", "py1"), QPoint(100, 50));
  }

  // With an anchor or percent chosen, a drag of the picture writes its offset from the anchor in
  // the chosen unit, and a click the offset that brings the mark's anchored point there. The
  // 20 × 20 picture starts (10, 10) in from its anchor in the given unit.
  void LaidOutPositionsAreOffsets_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QPoint>("press");  // picture pixels
    QTest::addColumn<QPoint>("drag");   // picture pixels; none: a click
    QTest::addColumn<QStringList>("offset");
    QTest::newRow("bottom right, pixels: drag") << QSize(200, 100) << 5 << false << QPoint(175, 75)
                                                << QPoint(-20, -10) << QStringList{"30", "20"};
    // 10 % of the shorter side is 20 pixels: the picture sits at (360, 160).
    QTest::newRow("bottom right, percent: drag") << QSize(400, 200) << 5 << true << QPoint(365, 165)
                                                 << QPoint(-20, -10) << QStringList{"20", "15"};
    QTest::newRow("centre, pixels: drag") << QSize(200, 100) << 9 << false << QPoint(105, 55)
                                          << QPoint(30, -10) << QStringList{"40", "0"};
    QTest::newRow("free, percent: drag") << QSize(400, 200) << 0 << true << QPoint(25, 25)
                                         << QPoint(11, 10) << QStringList{"15.5", "15"};
    QTest::newRow("bottom right, pixels: click")
        << QSize(200, 100) << 5 << false << QPoint(50, 30) << QPoint() << QStringList{"150", "70"};
    QTest::newRow("centre, percent: click")
        << QSize(400, 200) << 9 << true << QPoint(100, 50) << QPoint() << QStringList{"-50", "-25"};
  }
  void LaidOutPositionsAreOffsets() {
    QFETCH(QSize, image);
    QFETCH(int, anchor);
    QFETCH(bool, percent);
    QFETCH(QPoint, press);
    QFETCH(QPoint, drag);
    QFETCH(QStringList, offset);
    DragHarness h(image);
    h.Find<QComboBox>(QStringLiteral("图片锚点"))->setCurrentIndex(anchor);
    h.Find<QComboBox>(QStringLiteral("图片单位"))->setCurrentIndex(percent ? 1 : 0);
    h.Edit(QStringLiteral("px1"))->setText(QStringLiteral("10"));
    h.Edit(QStringLiteral("py1"))->setText(QStringLiteral("10"));
    h.Click(QStringLiteral("图片预览"));
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    const QPoint from = h.At(press, image, 1.0);
    const QPoint to = h.At(press + drag, image, 1.0);
    QTest::mousePress(h.Canvas(), Qt::LeftButton, {}, from);
    QTest::mouseMove(h.Canvas(), to);
    QTest::mouseRelease(h.Canvas(), Qt::LeftButton, {}, to);
    QCOMPARE((QStringList{h.Edit("px1")->text(), h.Edit("py1")->text()}), offset);
    // The text group keeps its plain choice: a click gives it the pixel, a drag leaves it.
    QCOMPARE(h.Position("px", "py"), drag.isNull() ? press : QPoint(20, 20));
  }

  // A press on a listed mark picks its row (selected, loaded into its group); the drag moves that
  // row and its group's boxes, leaves the other row where it is, and is one undo step, which
  // puts both the row and the boxes back.
  void DragMovesTheListedMarkUnderThePointer_data() {
    QTest::addColumn<QString>("preview");  // the group previewed before the press
    QTest::addColumn<int>("row");          // the row whose mark is pressed
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("moved");  // the row's x, y afterwards
    QTest::addColumn<QString>("x");     // the group's position boxes
    QTest::addColumn<QString>("y");
    // The logo is edited, the caption is grabbed: the caption moves, not the logo.
    QTest::newRow("caption grabbed while the logo is edited")
        << "图片预览" << 0 << QPoint(30, 40) << QPoint(70, 30) << "px"
        << "py";
    // The edited caption is the listed one's copy: the press picks the row, not the copy.
    QTest::newRow("caption grabbed while its copy is edited")
        << "文本预览" << 0 << QPoint(30, 40) << QPoint(70, 30) << "px"
        << "py";
    QTest::newRow("listed logo grabbed")
        << "图片预览" << 1 << QPoint(105, 55) << QPoint(140, 60) << "px1"
        << "py1";
    QTest::newRow("listed logo grabbed while the caption is edited")
        << "文本预览" << 1 << QPoint(105, 55) << QPoint(140, 60) << "px1"
        << "py1";
  }
  void DragMovesTheListedMarkUnderThePointer() {
    QFETCH(QString, preview);
    QFETCH(int, row);
    QFETCH(QPoint, press);
    QFETCH(QPoint, moved);
    QFETCH(QString, x);
    QFETCH(QString, y);
    const QSize image(200, 100);
    DragHarness h(image);
    h.ListBoth();
    h.Click(preview);
    const QPoint before[] = {h.RowAt(0), h.RowAt(1)};
    const int steps = h.Stack()->count();
    h.Drag(press, press + moved - before[row], image);
    QCOMPARE(h.RowAt(row), moved);
    QCOMPARE(h.RowAt(1 - row), before[1 - row]);
    QCOMPARE(h.Selected(), QVector<int>{row});
    QCOMPARE(h.Position(x.toUtf8(), y.toUtf8()), moved);
    QCOMPARE(h.Table()->RowCount(), 2);
    QCOMPARE(h.Stack()->count(), steps + 1);
    // The moved row is drawn once, where it went.
    QTRY_VERIFY(h.PreviewsIdle());
    QCOMPARE(h.Canvas()->Picture().pixelColor(press), QColor(Qt::white));
    h.Stack()->undo();
    QCOMPARE(h.RowAt(row), before[row]);
    QCOMPARE(h.Position(x.toUtf8(), y.toUtf8()), before[row]);
  }

  // A listed row placed from an anchor in percent keeps its anchor and unit: the drag writes its
  // offset cells and the group's boxes in percent, and its pixel cells where it now lands.
  void ListedLaidOutRowKeepsItsUnit() {
    const QSize image(400, 200);
    DragHarness h(image);
    h.Find<QComboBox>(QStringLiteral("图片锚点"))->setCurrentIndex(5);
    h.Find<QComboBox>(QStringLiteral("图片单位"))->setCurrentIndex(1);
    h.Edit(QStringLiteral("px1"))->setText(QStringLiteral("10"));
    h.Edit(QStringLiteral("py1"))->setText(QStringLiteral("10"));
    h.Edit(QStringLiteral("水印缩放"))->setText(QStringLiteral("10"));  // 20 pixels long
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    h.Click(QStringLiteral("图片添加至列表"));
    QCOMPARE(h.RowAt(0), QPoint(360, 160));
    h.Click(QStringLiteral("文本预览"));
    h.Drag({365, 165}, {345, 155}, image);
    const LayerRow& row = h.Table()->Rows().first();
    QCOMPARE((QStringList{row.Cell(kOffsetXColumn), row.Cell(kOffsetYColumn)}),
             (QStringList{"20", "15"}));
    QCOMPARE(row.Cell(kUnitColumn), QStringLiteral("%"));
    QCOMPARE(h.RowAt(0), QPoint(340, 150));
    QCOMPARE((QStringList{h.Edit("px1")->text(), h.Edit("py1")->text()}),
             (QStringList{"20", "15"}));
  }

  // A click on a listed mark only picks it; arrow keys then nudge that row, a step each.
  void NudgesMoveThePickedRow() {
    const QSize image(200, 100);
    DragHarness h(image);
    h.ListBoth();
    h.Click(QStringLiteral("文本预览"));
    const int steps = h.Stack()->count();
    h.Drag({105, 55}, {105, 55}, image);
    QCOMPARE(h.Stack()->count(), steps);
    QCOMPARE(h.Selected(), QVector<int>{1});
    QTest::keyClick(h.Canvas(), Qt::Key_Left);
    QTest::keyClick(h.Canvas(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(h.RowAt(1), QPoint(99, 60));
    QCOMPARE(h.RowAt(0), QPoint(20, 20));
    QCOMPARE(h.Stack()->count(), steps + 2);
    h.Stack()->undo();
    QCOMPARE(h.RowAt(1), QPoint(99, 50));
    QCOMPARE(h.Position("px1", "py1"), QPoint(99, 50));
  }

  // The edited layer alone, not in the list: a drag and a nudge are undo steps of their own that
  // put its boxes back.
  void MovesOfTheEditedLayerAreUndone() {
    const QSize image(200, 100);
    DragHarness h(image);
    h.Click(QStringLiteral("文本预览"));
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    h.Drag({30, 40}, {40, 45}, image);
    QTest::keyClick(h.Canvas(), Qt::Key_Right);
    QCOMPARE(h.Position("px", "py"), QPoint(31, 25));
    QCOMPARE(h.Stack()->count(), 2);
    h.Stack()->undo();
    QCOMPARE(h.Position("px", "py"), QPoint(30, 25));
    h.Stack()->undo();
    QCOMPARE(h.Position("px", "py"), QPoint(20, 20));
    h.Stack()->redo();
    QCOMPARE(h.Position("px", "py"), QPoint(30, 25));
  }

  // Over a mark the pointer becomes a move cursor and names the mark's row.
  void HoverNamesTheMark_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("tip");
    QTest::newRow("listed caption") << QPoint(30, 40) << true << "第 1 行";
    QTest::newRow("listed logo") << QPoint(105, 55) << true << "第 2 行";
    QTest::newRow("edited layer") << QPoint(165, 15) << true << "编辑中的图层（未在列表中）";
    QTest::newRow("nothing") << QPoint(150, 80) << false << "";
  }
  void HoverNamesTheMark() {
    QFETCH(QPoint, at);
    QFETCH(bool, mark);
    QFETCH(QString, tip);
    const QSize image(200, 100);
    DragHarness h(image);
    h.ListBoth();
    h.Edit(QStringLiteral("px1"))->setText(QStringLiteral("160"));
    h.Edit(QStringLiteral("py1"))->setText(QStringLiteral("10"));
    QTest::mouseMove(h.Canvas(), h.At(at, image, 1.0));
    QCOMPARE(h.Canvas()->cursor().shape(), mark ? Qt::SizeAllCursor : Qt::ArrowCursor);
    QCOMPARE(h.Canvas()->toolTip(), tip);
  }

  // While the button is held, the canvas already shows the layer where it was dragged.
  void PreviewFollowsTheDrag() {
    DragHarness h(QSize(200, 100));
    h.Click(QStringLiteral("图片预览"));
    QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    QTest::mousePress(h.Canvas(), Qt::LeftButton, {}, h.At({105, 55}, {200, 100}, 1.0));
    QTest::mouseMove(h.Canvas(), h.At({25, 15}, {200, 100}, 1.0));
    QTRY_COMPARE(h.Canvas()->Picture().pixelColor(25, 15), QColor(Qt::red));
    QCOMPARE(h.Canvas()->Picture().pixelColor(105, 55), QColor(Qt::white));
    QTest::mouseRelease(h.Canvas(), Qt::LeftButton, {}, h.At({25, 15}, {200, 100}, 1.0));
  }
};

QTEST_MAIN(CanvasDragTest)
#include "canvas_drag_test.moc"
