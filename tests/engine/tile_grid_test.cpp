// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/tile_grid.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

#include "engine/compositing_pass.h"
#include "engine/drawn_area.h"
#include "engine/layer_placement.h"
#include "test_images.h"

namespace {

const QColor kGreen(0, 200, 0);
constexpr int kNoLayout = -1;

// Only the position varies between calls; the other stamp values stay fixed, so that the square is
// drawn at its own 10 × 10 pixels with its colour unchanged.
PassLayer Square(const QString& path, int x, int y) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kPicture;
  layer.picture_path = path;
  layer.picture = PictureStamp{0, x, y, 100, 1, 0};
  return layer;
}

// The non-negative remainder.
int Wrapped(int value, int period) { return ((value % period) + period) % period; }

}  // namespace

// Tests tiling at three levels. Rendered images are compared pixel by pixel with a pattern
// computed here, tiled captions are compared with the same caption drawn once, and TilePositions()
// is called directly for extreme numbers, where only the count matters. The source pictures are
// written once and shared by the tests.
class TileGridTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Set by initTestCase() and only read afterwards; the files last as long as dir_.
  QString square_path_;
  QString white_path_;
  QString clear_path_;

  // Runs the real compositing pass, so placement, tiling and drawing are tested together.
  QImage Render(const QString& main, const QVector<PassLayer>& layers) {
    return RunCompositingPass(PassInput{main, layers, std::nullopt});
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    square_path_ =
        WriteFile(dir_.filePath(QStringLiteral("square.png")), Encode(SolidImage(10, 10, kGreen)));
    white_path_ = WriteFile(dir_.filePath(QStringLiteral("white.png")),
                            Encode(SolidImage(100, 80, Qt::white)));
    clear_path_ = WriteFile(dir_.filePath(QStringLiteral("clear.png")),
                            Encode(SolidImage(300, 200, Qt::transparent)));
    // An empty path means that a file was not written, which would otherwise surface later as
    // wrong pixels.
    QVERIFY(!square_path_.isEmpty() && !white_path_.isEmpty() && !clear_path_.isEmpty());
  }

  void TilesCoverWithTheirSpacing_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("anchor");  // kNoLayout: free at (3, 4); else 5 % from it
    QTest::addColumn<double>("gap_x");
    QTest::addColumn<double>("gap_y");
    QTest::addColumn<double>("angle");
    // Where green falls: squares from `origin` every `period`, odd rows shifted by `shift`.
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QSize>("period");
    QTest::addColumn<int>("shift");
    const int grid = static_cast<int>(StampTiling::Pattern::kGrid);
    const int diagonal = static_cast<int>(StampTiling::Pattern::kDiagonal);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A 10 × 10 square on a 100 × 80 image.
    QTest::newRow("grid, pixels") << grid << kNoLayout << 5.0 << 2.0 << 0.0 << QPoint(3, 4)
                                  << QSize(15, 12) << 0;
    QTest::newRow("gaps of 0 touch")
        << grid << kNoLayout << 0.0 << 0.0 << 0.0 << QPoint(3, 4) << QSize(10, 10) << 0;
    // A negative gap counts as 0, so tiles never overlap; the same holds for a gap that is not a
    // number.
    QTest::newRow("negative gaps touch")
        << grid << kNoLayout << -7.0 << -3.0 << 0.0 << QPoint(3, 4) << QSize(10, 10) << 0;
    QTest::newRow("gaps not a number touch")
        << grid << kNoLayout << nan << nan << 0.0 << QPoint(3, 4) << QSize(10, 10) << 0;
    // 5 % of the shorter side 80 is 4 pixels, 10 % 8 and 5 % 4.
    QTest::newRow("percent of the shorter side")
        << grid << 1 << 10.0 << 5.0 << 0.0 << QPoint(4, 4) << QSize(18, 14) << 0;
    // Across, the period is 10 + 6 = 16, and odd rows move by half of it, 8.
    QTest::newRow("diagonal") << diagonal << kNoLayout << 6.0 << 2.0 << 0.0 << QPoint(3, 4)
                              << QSize(16, 12) << 8;
    // The square turns around (3, 4) to (-7, 4); columns run down, rows to the left.
    QTest::newRow("grid turned 90")
        << grid << kNoLayout << 5.0 << 2.0 << 90.0 << QPoint(-7, 4) << QSize(12, 15) << 0;
    // 360 × 2777777 is 999999720, so 1e9 leaves 280, and with the 80 added makes a full turn: the
    // result must equal the unturned grid.
    QTest::newRow("grid turned 1e9 + 80 as 0")
        << grid << kNoLayout << 5.0 << 2.0 << 1e9 + 80 << QPoint(3, 4) << QSize(15, 12) << 0;
  }
  void TilesCoverWithTheirSpacing() {
    QFETCH(int, pattern);
    QFETCH(int, anchor);
    QFETCH(double, gap_x);
    QFETCH(double, gap_y);
    QFETCH(double, angle);
    QFETCH(QPoint, origin);
    QFETCH(QSize, period);
    QFETCH(int, shift);
    PassLayer layer = Square(square_path_, 3, 4);
    if (anchor != kNoLayout) {
      // With a layout the position comes from the anchor and its margins, so the square starts at
      // (4, 4) and not at the (3, 4) given to Square().
      layer.layout =
          StampLayout{*AnchorOfNumber(anchor), StampLayout::Unit::kShorterSidePercent, 5, 5, 0};
    }
    layer.effects.tiling =
        StampTiling{static_cast<StampTiling::Pattern>(pattern), gap_x, gap_y, angle};
    const QImage image = Render(white_path_, {layer});
    QCOMPARE(image.size(), QSize(100, 80));
    int wrong = 0;
    QPoint first_wrong;
    for (int y = 0; y < image.height(); ++y) {
      // Rows above the origin need floor(): with origin 4 and period 12, y = 0 gives -4 / 12 and
      // row -1, which is odd and shifted. Integer division would give row 0 and miss the shift.
      const int row = static_cast<int>(std::floor(double(y - origin.y()) / period.height()));
      const int x_shift = (row & 1) ? shift : 0;
      for (int x = 0; x < image.width(); ++x) {
        // Wrapped() keeps the remainder positive left of the origin: at x = 0 with origin 3 and
        // period 15, -3 becomes 12, which is not below 10 and so lies in a gap.
        const bool in_square = Wrapped(x - origin.x() - x_shift, period.width()) < 10 &&
                               Wrapped(y - origin.y(), period.height()) < 10;
        const QRgb want = in_square ? kGreen.rgb() : qRgb(255, 255, 255);
        // The count goes up only when the pixel differs, and the position is kept just for the
        // first difference.
        if (PixelAt(image, x, y) != want && wrong++ == 0) first_wrong = QPoint(x, y);
      }
    }
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 pixels wrong, the first at (%2, %3)")
                                        .arg(wrong)
                                        .arg(first_wrong.x())
                                        .arg(first_wrong.y())));
  }

  // Every copy of a tiled caption is the caption as drawn alone, its letters' pixels apart by
  // the gaps.
  void TiledTextRepeatsItsMark() {
    PassLayer caption;
    caption.kind = PassLayer::Kind::kText;
    caption.text = TextStamp{QStringLiteral("WenQuanYi Micro Hei"),
                             20,
                             0x0000FF,
                             0,
                             200,
                             3,
                             QStringLiteral("Ab 图"),
                             40,
                             30};
    // The canvas is fully transparent, so whatever has been drawn on it belongs to the caption.
    const QImage alone = Render(clear_path_, {caption});
    // The drawn pixels set the tile size, not the font's line height or advances; the spacing
    // below is measured from this box.
    const QRect mark = DrawnArea(alone, alone.rect());
    QVERIFY(!mark.isEmpty());
    caption.effects.tiling = StampTiling{StampTiling::Pattern::kGrid, 7, 3, 0};
    const QImage tiled = Render(clear_path_, {caption});
    const QImage expected = alone.copy(mark);
    int whole = 0;
    // Copies are sought on both sides of the original, because the grid spreads left and up as
    // well as right and down.
    for (int row = -5; row <= 5; ++row) {
      for (int column = -5; column <= 5; ++column) {
        const QRect copy = mark.translated(column * (mark.width() + 7), row * (mark.height() + 3));
        // Copies cut by the image's edge cannot be compared whole and are skipped.
        if (!tiled.rect().contains(copy)) continue;
        ++whole;
        QVERIFY2(SamePixels(tiled.copy(copy), expected),
                 qPrintable(QStringLiteral("copy %1, %2").arg(column).arg(row)));
        // Nothing in the gap to the right of it.
        const QRect gap(copy.right() + 1, copy.top(), 7, copy.height());
        if (tiled.rect().contains(gap)) QVERIFY(DrawnArea(tiled, gap).isEmpty());
      }
    }
    // Guards the loop itself: if the image had room for too few whole copies, the comparisons
    // above would prove little.
    QVERIFY2(whole >= 6, qPrintable(QString::number(whole)));
  }

  // A mark larger than the image shows once; a tiled layer is never reported cut.
  void LargeMarksShowOnceAndTilesAreNeverCut() {
    // At x = -60 the 150 pixel mark covers columns up to 89. A second copy with gap 0 would start
    // at 90 and fill the last ten columns, so equality with the single drawing shows that none was
    // added.
    const QString big =
        WriteFile(dir_.filePath(QStringLiteral("big.png")), Encode(SolidImage(150, 90, kGreen)));
    PassLayer layer = Square(big, -60, 0);
    const QImage once = Render(white_path_, {layer});
    layer.effects.tiling = StampTiling{StampTiling::Pattern::kGrid, 0, 0, 0};
    QVERIFY(SamePixels(Render(white_path_, {layer}), once));

    // So far outside, the single square is reported as cut; the same square with tiling is not,
    // since its copies still reach the image.
    PassLayer square = Square(square_path_, -1000, -1000);
    QImage picture = SolidImage(10, 10, kGreen);
    QVERIFY(CutOf(PlaceLayer(square, picture, QSize(100, 80)), 0, QSize(100, 80)).has_value());
    square.effects.tiling = StampTiling{};
    QVERIFY(!CutOf(PlaceLayer(square, picture, QSize(100, 80)), 0, QSize(100, 80)).has_value());
  }

  void CountsStayBounded_data() {
    QTest::addColumn<QSizeF>("cell");
    QTest::addColumn<double>("gap");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<int>("at_least");
    QTest::addColumn<int>("at_most");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // On a 6000 × 4000 image.
    QTest::newRow("a pixel without gaps: the cap, still spread")
        << QSizeF(1, 1) << 0.0 << QPointF(0, 0) << kMaxTiles / 4 << kMaxTiles;
    // A cell narrower than one pixel gives no tiles at all, though the same test allows a cell of
    // exactly 1 × 1.
    QTest::newRow("under a pixel: nothing") << QSizeF(0.5, 20) << 0.0 << QPointF(0, 0) << 0 << 0;
    // The next copy would lie far outside, which leaves the one at the origin.
    QTest::newRow("a huge gap: the mark alone")
        << QSizeF(50, 20) << 1e12 << QPointF(10, 10) << 1 << 1;
    // 6000 / 500 × 4000 / 400 is 120 cells to cover the image. The turned, shifted grid adds
    // partly visible ones at the edges, hence the room up to 160.
    QTest::newRow("a gap not a number touches")
        << QSizeF(500, 400) << nan << QPointF(0, 0) << 120 << 160;
    QTest::newRow("origin not a number: nothing")
        << QSizeF(50, 20) << 0.0 << QPointF(nan, 0) << 0 << 0;
    // The origin only decides how the grid is offset, so the bounds match those of an origin at
    // (0, 0).
    QTest::newRow("origin far away: the grid still reaches")
        << QSizeF(500, 400) << 0.0 << QPointF(2e9, -2e9) << 120 << 160;
  }
  // The 1 × 1 cell would need 24 million tiles for this image. The count must stay within
  // kMaxTiles, and the lower bound of a quarter shows that tiles are thinned out rather than
  // dropped altogether.
  void CountsStayBounded() {
    QFETCH(QSizeF, cell);
    QFETCH(double, gap);
    QFETCH(QPointF, origin);
    QFETCH(int, at_least);
    QFETCH(int, at_most);
    const StampTiling tiling{StampTiling::Pattern::kDiagonal, gap, gap, 33};
    // Drawn sizes are whole pixels while the cell stays fractional: a cell 0.5 wide is drawn 1
    // wide, yet still reaches the function as 0.5.
    const QSize drawn(static_cast<int>(std::ceil(cell.width())),
                      static_cast<int>(std::ceil(cell.height())));
    const auto count =
        TilePositions(tiling, origin, cell, drawn.expandedTo(QSize(1, 1)), QSize(6000, 4000))
            .size();
    QVERIFY2(count >= at_least && count <= at_most, qPrintable(QString::number(count)));
  }
};

QTEST_MAIN(TileGridTest)
#include "tile_grid_test.moc"
