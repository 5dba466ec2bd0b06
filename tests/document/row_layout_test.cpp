// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/row_layout.h"

#include <QTest>

#include "document/build_pass_input.h"

namespace {

// Lays the texts into neighbouring cells from the anchor column on: anchor, unit, x, y, size,
// design. A short list leaves the remaining cells empty, and texts beyond kLayoutColumnCount are
// dropped.
LayerRow LayoutCells(const QStringList& texts) {
  LayerRow row;
  for (int i = 0; i < texts.size() && i < kLayoutColumnCount; ++i) {
    row.Cell(kAnchorColumn + i) = texts[i];
  }
  return row;
}

}  // namespace

Q_DECLARE_METATYPE(std::optional<StampLayout>)

class RowLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsLayoutCells_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<std::optional<StampLayout>>("layout");
    QTest::addColumn<QSize>("design");
    const auto percent = StampLayout::Unit::kShorterSidePercent;
    const auto pixels = StampLayout::Unit::kPixels;
    QTest::newRow("none") << QStringList{} << std::optional<StampLayout>() << QSize();
    // The design size is independent of the layout: given alone it is read, but the row still has
    // no layout.
    QTest::newRow("design only") << QStringList{"", "", "", "", "", "6000x4000"}
                                 << std::optional<StampLayout>() << QSize(6000, 4000);
    QTest::newRow("bottom right logo")
        << QStringList{"5", "%", "3", "3", "8", "1920x1080"}
        << std::optional(StampLayout{Anchor::kBottomRight, percent, 3, 3, 8}) << QSize(1920, 1080);
    QTest::newRow("blanks, decimals, capital PX and ×")
        << QStringList{" 7 ", "PX", "2.5", "-4", " 40 ", "800 × 600"}
        << std::optional(StampLayout{Anchor::kBottomLeft, pixels, 2.5, -4, 40}) << QSize(800, 600);
    // The unit alone is enough to make a layout. The empty anchor reads as kFree and the empty
    // numbers as 0.
    QTest::newRow("empty cells read free, pixels, own size")
        << QStringList{"", "%"} << std::optional(StampLayout{Anchor::kFree, percent, 0, 0, 0})
        << QSize();
  }
  void ReadsLayoutCells() {
    QFETCH(QStringList, cells);
    QFETCH(std::optional<StampLayout>, layout);
    QFETCH(QSize, design);
    std::optional<LayoutProblem> problem;
    const RowLayout read = ReadRowLayout(LayoutCells(cells), &problem);
    QVERIFY(!problem);
    QVERIFY(read.layout == layout);
    QCOMPARE(read.design, design);

    // Written back, the cells read the same, and the pass draws with them.
    LayerRow written;
    // Writes into a fresh row, so no text of the original cells can hide a value that was not
    // written.
    WriteRowLayout(written, layout, design);
    const RowLayout again = ReadRowLayout(written);
    QVERIFY(again.layout == layout);
    QCOMPARE(again.design, design);
    // The layout cells carry no kind, so the row is made a picture row before it goes to
    // BuildPassInput.
    written.cells[kKindColumn] = kPictureKind;
    const PassInput input = BuildPassInput(QString(), {written}, PreviewMode::kListOnly);
    QVERIFY(input.layers[0].layout == layout);
    QCOMPARE(input.layers[0].design, design);
  }

  void BadCellIsLeftOutAndNamed() {
    std::optional<LayoutProblem> problem;
    // Two cells are bad here, the size "100000" and the design "0x0", but only one problem can be
    // reported, and it is the size, the earlier column. The rest of the row is still read: the
    // layout exists with size 0, as if that cell were empty, and the design stays empty.
    const RowLayout read =
        ReadRowLayout(LayoutCells({"5", "%", "3", "3", "100000", "0x0"}), &problem);
    QVERIFY(problem);
    QCOMPARE(problem->column, int(kLayoutSizeColumn));
    QVERIFY(read.layout);
    QCOMPARE(read.layout->size, 0.0);
    QVERIFY(read.design.isEmpty());
  }
};

QTEST_MAIN(RowLayoutTest)
#include "row_layout_test.moc"
