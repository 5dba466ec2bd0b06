// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/layer_placement.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "engine/compositing_pass.h"
#include "engine/image_codec.h"
#include "engine/placed_layer_drawing.h"
#include "engine/stamp_layout.h"
#include "test_images.h"

namespace {

const QString kFamily = QStringLiteral("WenQuanYi Micro Hei");
constexpr int kRed = 0x0000FF;  // 0x00BBGGRR

StampLayout Relative(int anchor, double x, double y, double size) {
  // A number outside 0..9, which a layer list cannot hold (its reader refuses the cell), stands
  // for a free layer.
  return StampLayout{AnchorOfNumber(anchor).value_or(Anchor::kFree),
                     StampLayout::Unit::kShorterSidePercent, x, y, size};
}

PassLayer Caption(std::optional<StampLayout> layout, int size = 10, int x = 0, int y = 0) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kText;
  layer.text = TextStamp{kFamily, size, kRed, 0, 255, 3, QStringLiteral("Caption 2026"), x, y};
  layer.layout = layout;
  return layer;
}

PassLayer Logo(const QString& path, std::optional<StampLayout> layout, int x = 0, int y = 0,
               int zoom = 100) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kPicture;
  layer.picture_path = path;
  layer.picture = PictureStamp{0, x, y, zoom, 1, 0};
  layer.layout = layout;
  return layer;
}

bool IsGreen(QRgb pixel) { return qGreen(pixel) > 160 && qRed(pixel) < 110 && qBlue(pixel) < 110; }

// A mark's box as fractions of the canvas's shorter side.
QRectF Fraction(const QRect& box, const QSize& canvas) {
  const double side = std::min(canvas.width(), canvas.height());
  return QRectF(box.x() / side, box.y() / side, box.width() / side, box.height() / side);
}

// Where each mark lands, measured from the corner it is anchored to, as fractions of the
// shorter side: the logo from the bottom-right, the caption from the bottom-left.
struct Marks {
  QRectF logo;
  QRectF caption;
};

Marks Measure(const QImage& image) {
  const QRect logo = BoundingBox(image, IsGreen);
  const QRect caption = BoundingBox(image, IsReddish);
  const QSize size = image.size();
  const QRect from_logo_corner(size.width() - logo.right() - 1, size.height() - logo.bottom() - 1,
                               logo.width(), logo.height());
  const QRect from_caption_corner(caption.left(), size.height() - caption.bottom() - 1,
                                  caption.width(), caption.height());
  return {Fraction(from_logo_corner, size), Fraction(from_caption_corner, size)};
}

QString Describe(const QRectF& r) {
  return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool Within(const QRectF& got, const QRectF& want, double tolerance) {
  return qAbs(got.x() - want.x()) <= tolerance && qAbs(got.y() - want.y()) <= tolerance &&
         qAbs(got.width() - want.width()) <= tolerance &&
         qAbs(got.height() - want.height()) <= tolerance;
}

}  // namespace

class LayerPlacementTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString logo_path_;
  QString main_path_;

  QImage Render(const QSize& size, const QVector<PassLayer>& layers) {
    const QString path = dir_.filePath(QStringLiteral("main.png"));
    WriteFile(path, Encode(SolidImage(size.width(), size.height(), Qt::white)));
    return RunCompositingPass(PassInput{path, layers, std::nullopt});
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    logo_path_ = WriteFile(dir_.filePath(QStringLiteral("logo.png")),
                           Encode(SolidImage(120, 60, QColor(0, 200, 0))));
    QVERIFY(!logo_path_.isEmpty());
  }

  void AnchorsPlaceTheBox_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QPoint>("top_left");
    // A 20 × 10 box on a 200 × 100 canvas, offset (3, 4) into the image.
    QTest::newRow("free") << 0 << QPoint(3, 4);
    QTest::newRow("top left") << 1 << QPoint(3, 4);
    QTest::newRow("top centre") << 2 << QPoint(93, 4);
    QTest::newRow("top right") << 3 << QPoint(177, 4);
    QTest::newRow("middle right") << 4 << QPoint(177, 49);
    QTest::newRow("bottom right") << 5 << QPoint(177, 86);
    QTest::newRow("bottom centre") << 6 << QPoint(93, 86);
    QTest::newRow("bottom left") << 7 << QPoint(3, 86);
    QTest::newRow("middle left") << 8 << QPoint(3, 49);
    QTest::newRow("centre") << 9 << QPoint(93, 49);
  }
  void AnchorsPlaceTheBox() {
    QFETCH(int, anchor);
    QFETCH(QPoint, top_left);
    const StampLayout pixels{*AnchorOfNumber(anchor), StampLayout::Unit::kPixels, 3, 4, 0};
    QCOMPARE(LayoutTopLeft(pixels, QSize(200, 100), QSizeF(20, 10)), top_left);
    // 3 and 4 pixels are 3 % and 4 % of the shorter side of 200 × 100.
    QCOMPARE(LayoutTopLeft(Relative(anchor, 3, 4, 0), QSize(200, 100), QSizeF(20, 10)), top_left);
    // The box where it landed gives back its offset, and a point of no size the offset of the
    // box's corner, edge middle or centre that the anchor holds.
    const QRectF box(top_left, QSizeF(20, 10));
    QCOMPARE(OffsetToBox(pixels, QSize(200, 100), box), QPointF(3, 4));
    QCOMPARE(OffsetToBox(Relative(anchor, 0, 0, 0), QSize(200, 100), box), QPointF(3, 4));
    const double right = anchor >= 3 && anchor <= 5                    ? 20
                         : (anchor == 2 || anchor == 6 || anchor == 9) ? 10
                                                                       : 0;
    const double down = anchor >= 5 && anchor <= 7                    ? 10
                        : (anchor == 4 || anchor == 8 || anchor == 9) ? 5
                                                                      : 0;
    QCOMPARE(
        OffsetToBox(pixels, QSize(200, 100), QRectF(top_left + QPointF(right, down), QSizeF(0, 0))),
        QPointF(3, 4));
    // The nearest anchor of the placed box gives back the offset.
    if (anchor >= 1 && anchor <= 9) {
      const StampLayout fitted =
          FittedLayout(QRectF(top_left, QSizeF(20, 10)), QSize(200, 100), 10);
      QCOMPARE(AnchorNumber(fitted.anchor), anchor);
      QCOMPARE(LayoutTopLeft(fitted, QSize(200, 100), QSizeF(20, 10)), top_left);
    }
  }

  void MostlyOffCanvasCountsTheHiddenArea_data() {
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("cut");
    QTest::newRow("inside") << QRect(10, 10, 20, 20) << false;
    QTest::newRow("half cut") << QRect(-10, 10, 20, 20) << false;
    QTest::newRow("more than half cut") << QRect(-11, 10, 20, 20) << true;
    QTest::newRow("wholly outside") << QRect(2500, 1850, 200, 100) << true;
    QTest::newRow("empty box") << QRect() << false;
  }
  void MostlyOffCanvasCountsTheHiddenArea() {
    QFETCH(QRect, box);
    QFETCH(bool, cut);
    QCOMPARE(MostlyOffCanvas(box, QSize(100, 100)), cut);
  }

  // The correctness table, scaled down (only the ratios matter): a bottom-right logo at 8 % of the
  // shorter side with a 3 % margin and a bottom-left caption at 4 % em size, designed on the first
  // size; every mark's box, as a fraction of the shorter side, within 1 % of the design.
  void RelativeMarksKeepTheirPlaceAndSize_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("6000 x 4000") << QSize(1500, 1000);
    QTest::newRow("4000 x 6000") << QSize(1000, 1500);
    QTest::newRow("1920 x 1080") << QSize(960, 540);
    QTest::newRow("1080 x 1920") << QSize(540, 960);
    QTest::newRow("800 x 600") << QSize(800, 600);
  }
  void RelativeMarksKeepTheirPlaceAndSize() {
    QFETCH(QSize, size);
    const QVector<PassLayer> relative = {Logo(logo_path_, Relative(5, 3, 3, 8)),
                                         Caption(Relative(7, 3, 3, 4))};
    const QSize design(1500, 1000);
    const Marks want = Measure(Render(design, relative));
    QVERIFY(Within(want.logo, QRectF(0.03, 0.03, 0.08, 0.04), 0.002));

    const Marks got = Measure(Render(size, relative));
    QVERIFY2(Within(got.logo, want.logo, 0.01), qPrintable(Describe(got.logo)));
    QVERIFY2(Within(got.caption, want.caption, 0.01), qPrintable(Describe(got.caption)));

    // The same marks made in pixels on the design image, fitted to this size.
    QVector<PassLayer> pixels;
    for (const PassLayer& layer : relative) {
      PlacedLayer placed = PlaceLayer(layer, DecodeImageFile(logo_path_), design);
      PassLayer made = layer;
      made.layout.reset();
      made.design = design;
      if (layer.kind == PassLayer::Kind::kText) {
        made.text = placed.layer.text;
      } else {
        made.picture = placed.layer.picture;
        made.picture.zoom = 100 * placed.box.width() / 120;
      }
      pixels.append(made);
    }
    const Marks fitted = Measure(Render(size, pixels));
    QVERIFY2(Within(fitted.logo, want.logo, 0.01), qPrintable(Describe(fitted.logo)));
    QVERIFY2(Within(fitted.caption, want.caption, 0.01), qPrintable(Describe(fitted.caption)));
  }

  void PixelLayersDrawAsBefore() {
    // No layout and no design, or a design the canvas matches: the pixel values, exactly.
    QVector<PassLayer> plain = {Logo(logo_path_, std::nullopt, 30, 20, 50),
                                Caption(std::nullopt, 14, 5, 60)};
    QVector<PassLayer> designed = plain;
    for (PassLayer& layer : designed) layer.design = QSize(200, 100);
    const QImage before = Render(QSize(200, 100), plain);
    QVERIFY(SamePixels(Render(QSize(200, 100), designed), before));
    QVERIFY(BoundingBox(before, IsGreen) == QRect(30, 20, 60, 30));
  }

  void RelativePictureIsScaledUpSmoothly() {
    QImage halves(2, 1, QImage::Format_ARGB32);
    halves.setPixel(0, 0, qRgb(0, 0, 0));
    halves.setPixel(1, 0, qRgb(255, 255, 255));
    const PassLayer layer = Logo(logo_path_, Relative(1, 0, 0, 50));
    const PlacedLayer placed = PlaceLayer(layer, halves, QSize(200, 100));
    QCOMPARE(placed.picture.size(), QSize(50, 25));
    QCOMPARE(placed.box, QRect(0, 0, 50, 25));
    // Filtered: grey between the two pixels, not a hard step.
    const int middle = qRed(PixelAt(placed.picture, 25, 12));
    QVERIFY2(middle > 40 && middle < 215, qPrintable(QString::number(middle)));
  }

  void AbsurdLayoutsAllocateNoMoreThanTheCanvas_data() {
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("anchor");
    QTest::newRow("a 100000 % logo") << 100000.0 << 3.0 << 5;
    QTest::newRow("a 1e12 % logo far off") << 1e12 << -1e12 << 9;
    QTest::newRow("not a number") << std::nan("") << std::nan("") << 42;
    QTest::newRow("negative size") << -50.0 << 3.0 << 5;
  }
  void AbsurdLayoutsAllocateNoMoreThanTheCanvas() {
    QFETCH(double, size);
    QFETCH(double, offset);
    QFETCH(int, anchor);
    const QSize canvas(64, 48);
    const PlacedLayer picture = PlaceLayer(Logo(logo_path_, Relative(anchor, offset, offset, size)),
                                           SolidImage(120, 60, Qt::green), canvas);
    QVERIFY(picture.picture.width() <= canvas.width());
    QVERIFY(picture.picture.height() <= canvas.height());
    const PlacedLayer text =
        PlaceLayer(Caption(Relative(anchor, offset, offset, size)), QImage(), canvas);
    QVERIFY(text.layer.text.size <= 16 * 64);
    QImage drawn = SolidImage(64, 48, Qt::white, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator unused_random;  // anchored layers draw no random anchors
    DrawPassLayer(drawn, text.layer, QImage(), unused_random);
    DrawPassLayer(drawn, picture.layer, picture.picture, unused_random);
    QCOMPARE(drawn.size(), canvas);
  }
};

QTEST_MAIN(LayerPlacementTest)
#include "layer_placement_test.moc"
