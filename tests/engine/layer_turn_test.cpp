// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/layer_turn.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>

#include "engine/compositing_pass.h"
#include "engine/layer_bounds.h"
#include "engine/layer_placement.h"
#include "test_images.h"

namespace {

constexpr int kNoLayout = -1;
constexpr int kRed = 0x0000FF;  // 0x00BBGGRR

// A photo-like background, so that a pixel moved anywhere shows.
QImage Background(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5 + x * 3) % 256, (x * y / 7) % 256));
    }
  }
  return image;
}

// A 40 × 10 picture that reads differently from every side, translucent at one end.
QImage Arrow() {
  QImage arrow(40, 10, QImage::Format_ARGB32);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 40; ++x) arrow.setPixel(x, y, qRgba(x * 6, y * 25, 200, 255 - x * 3));
  }
  return arrow;
}

PassLayer Picture(const QString& path, int x, int y) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kPicture;
  layer.picture_path = path;
  layer.picture = PictureStamp{0, x, y, 100, 1, 0};
  return layer;
}

PassLayer Caption(int x, int y) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kText;
  layer.text = TextStamp{
      QStringLiteral("WenQuanYi Micro Hei"), 24, kRed, 0, 255, 3, QStringLiteral("Turn 转"), x, y};
  return layer;
}

StampLayout Pixels(int anchor, double x, double y) {
  return StampLayout{*AnchorOfNumber(anchor), StampLayout::Unit::kPixels, x, y, 0};
}

bool IsGreen(QRgb pixel) { return qGreen(pixel) > 160 && qRed(pixel) < 110 && qBlue(pixel) < 110; }

}  // namespace

class LayerTurnTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QString arrow_path_;
  QString photo_path_;
  QString white_path_;

  QImage Render(const QString& main, const QVector<PassLayer>& layers) {
    return RunCompositingPass(PassInput{main, layers, std::nullopt});
  }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    arrow_path_ = WriteFile(dir_.filePath(QStringLiteral("arrow.png")), Encode(Arrow()));
    photo_path_ =
        WriteFile(dir_.filePath(QStringLiteral("photo.png")), Encode(Background(120, 120)));
    white_path_ = WriteFile(dir_.filePath(QStringLiteral("white.png")),
                            Encode(SolidImage(240, 160, Qt::white)));
    QVERIFY(!arrow_path_.isEmpty() && !photo_path_.isEmpty() && !white_path_.isEmpty());
  }

  void QuarterTurnsMatchRotateFlip_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("code");
    QTest::addColumn<QPoint>("turned_at");
    // The 40 × 10 arrow on a 120 × 120 photo; a free one turns around its top-left (50, 50).
    QTest::newRow("90 around the top-left")
        << kNoLayout << QPoint(50, 50) << 90.0 << 1 << QPoint(40, 50);
    QTest::newRow("180") << kNoLayout << QPoint(50, 50) << 180.0 << 2 << QPoint(10, 40);
    QTest::newRow("270") << kNoLayout << QPoint(50, 50) << 270.0 << 3 << QPoint(50, 10);
    QTest::newRow("-90 turns as 270")
        << kNoLayout << QPoint(50, 50) << -90.0 << 3 << QPoint(50, 10);
    QTest::newRow("450 turns as 90") << kNoLayout << QPoint(50, 50) << 450.0 << 1 << QPoint(40, 50);
    QTest::newRow("a million turns and 90")
        << kNoLayout << QPoint(50, 50) << 360000090.0 << 1 << QPoint(40, 50);
    QTest::newRow("free layout") << 0 << QPoint(50, 50) << 90.0 << 1 << QPoint(40, 50);
    // Centred: the box (40, 55) turns around (60, 60).
    QTest::newRow("around the centre") << 9 << QPoint(0, 0) << 90.0 << 1 << QPoint(55, 40);
    // 30 from the bottom-right: the box (50, 80) turns around its corner (90, 90).
    QTest::newRow("around the bottom-right") << 5 << QPoint(30, 30) << 90.0 << 1 << QPoint(90, 50);
    // 30 below the top centre: the box (40, 30) turns around (60, 30).
    QTest::newRow("around the top centre") << 2 << QPoint(0, 30) << 180.0 << 2 << QPoint(40, 20);
  }
  void QuarterTurnsMatchRotateFlip() {
    QFETCH(int, anchor);
    QFETCH(QPoint, offset);
    QFETCH(double, angle);
    QFETCH(int, code);
    QFETCH(QPoint, turned_at);
    PassLayer turned = Picture(arrow_path_, offset.x(), offset.y());
    if (anchor != kNoLayout) turned.layout = Pixels(anchor, offset.x(), offset.y());
    turned.effects.angle = angle;
    PassLayer flipped = Picture(arrow_path_, turned_at.x(), turned_at.y());
    flipped.picture.rotate_flip = code;
    const QImage got = Render(photo_path_, {turned});
    const QImage want = Render(photo_path_, {flipped});
    QVERIFY(!got.isNull());
    QVERIFY2(SamePixels(got, want),
             qPrintable(QStringLiteral("differs by %1 within (%2, %3) %4 x %5")
                            .arg(MaxDifference(got, want))
                            .arg(ChangedArea(got, want).x())
                            .arg(ChangedArea(got, want).y())
                            .arg(ChangedArea(got, want).width())
                            .arg(ChangedArea(got, want).height())));
  }

  void AnglesReduceModulo360_data() {
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("same_as");  // NaN: as a layer without an angle
    const double none = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("0 draws as before") << 0.0 << none;
    QTest::newRow("360 draws as before") << 360.0 << none;
    QTest::newRow("-0 draws as before") << -0.0 << none;
    QTest::newRow("not a number draws unturned") << none << none;
    QTest::newRow("infinity draws unturned") << std::numeric_limits<double>::infinity() << none;
    QTest::newRow("1e9 turns as 280") << 1e9 << 280.0;
    QTest::newRow("-1e9 turns as 80") << -1e9 << 80.0;
    QTest::newRow("1e300 turns as its remainder") << 1e300 << std::fmod(1e300, 360.0);
  }
  // A turned text and a turned picture, over each other, equal the layers turned by the
  // reduced angle, or the layers without one.
  void AnglesReduceModulo360() {
    QFETCH(double, angle);
    QFETCH(double, same_as);
    QVector<PassLayer> layers = {Picture(arrow_path_, 100, 60), Caption(90, 70)};
    QVector<PassLayer> expected = layers;
    for (PassLayer& layer : layers) layer.effects.angle = angle;
    if (!std::isnan(same_as)) {
      for (PassLayer& layer : expected) layer.effects.angle = same_as;
    }
    const QImage got = Render(white_path_, layers);
    QVERIFY(!got.isNull());
    QVERIFY(SamePixels(got, Render(white_path_, expected)));
  }

  // Turned by 180 around its centre a caption is itself upside down, in the same place (within
  // the pixel its centre rounds to).
  void TextTurnsUpsideDown() {
    PassLayer upright = Caption(0, 0);
    upright.layout = Pixels(9, 0, 0);
    PassLayer turned = upright;
    turned.effects.angle = 180;
    const QImage want = Render(white_path_, {upright}).transformed(QTransform().rotate(180));
    const QImage got = Render(white_path_, {turned});
    QVERIFY(!got.isNull());
    QVERIFY(BoundingBox(got, IsReddish).isValid());
    int best = 256;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        QImage shifted = SolidImage(got.width(), got.height(), Qt::white);
        QPainter(&shifted).drawImage(dx, dy, want);
        best =
            std::min(best, MaxDifference(got.copy(8, 8, 224, 144), shifted.copy(8, 8, 224, 144)));
      }
    }
    QVERIFY2(best <= 2, qPrintable(QStringLiteral("differs by %1").arg(best)));
  }

  void BoundsAreTheTurnedBox_data() {
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<double>("angle");
    QTest::newRow("picture, 30 around its top-left") << false << kNoLayout << 30.0;
    QTest::newRow("picture, 45 around its centre") << false << 9 << 45.0;
    QTest::newRow("picture, 200 around its bottom-left") << false << 7 << 200.0;
    QTest::newRow("text, 30 around its top-left") << true << kNoLayout << 30.0;
    QTest::newRow("text, 300 around its centre") << true << 9 << 300.0;
  }
  // The mark drawn lies within its bounds, and fills them out (a picture to a pixel on every
  // side; a text's letters stay within its line's box).
  void BoundsAreTheTurnedBox() {
    QFETCH(bool, text);
    QFETCH(int, anchor);
    QFETCH(double, angle);
    const QString green = WriteFile(dir_.filePath(QStringLiteral("green.png")),
                                    Encode(SolidImage(60, 20, QColor(0, 200, 0))));
    PassLayer layer = text ? Caption(100, 60) : Picture(green, 100, 60);
    if (anchor != kNoLayout) layer.layout = Pixels(anchor, 90, 50);
    layer.effects.angle = angle;
    const QRect bounds = LayerBounds(layer, QSize(240, 160));
    const QRect drawn = BoundingBox(Render(white_path_, {layer}), text ? IsReddish : IsGreen);
    const int slack = text ? 12 : 2;
    QVERIFY(drawn.isValid());
    QVERIFY2(bounds.adjusted(-1, -1, 1, 1).contains(drawn) &&
                 drawn.adjusted(-slack, -slack, slack, slack).contains(bounds),
             qPrintable(QStringLiteral("bounds (%1, %2) %3 x %4, drawn (%5, %6) %7 x %8")
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())
                            .arg(drawn.x())
                            .arg(drawn.y())
                            .arg(drawn.width())
                            .arg(drawn.height())));
  }

  // A mark is cut by where it falls turned: off the right edge upright, on the image turned a
  // quarter back around its top-left.
  void TurnedMarksAreCutWhereTheyFall() {
    const QSize canvas(240, 160);
    PassLayer layer = Picture(arrow_path_, 225, 100);
    const QImage arrow = Arrow();
    QVERIFY(CutOf(PlaceLayer(layer, arrow, canvas), 0, canvas).has_value());
    layer.effects.angle = 90;
    const PlacedLayer placed = PlaceLayer(layer, arrow, canvas);
    QCOMPARE(placed.box, QRect(225, 100, 40, 10));
    QCOMPARE(ShownBox(placed), QRect(215, 100, 10, 40));
    QVERIFY(!CutOf(placed, 0, canvas).has_value());
  }

  // A picture laid out thousands of times the photo's size and turned draws only what turns
  // onto the photo, without allocating the whole of it.
  void HugeTurnedPictureDrawsWhatShows() {
    PassLayer layer = Picture(arrow_path_, 0, 0);
    layer.layout = StampLayout{Anchor::kCentre, StampLayout::Unit::kShorterSidePercent, 0, 0, 1e9};
    layer.effects.angle = 45;
    const QImage got = Render(photo_path_, {layer});
    QVERIFY(!got.isNull());
    QCOMPARE(got.size(), QSize(120, 120));
  }
};

QTEST_MAIN(LayerTurnTest)
#include "layer_turn_test.moc"
