// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/text_effects.h"

#include <QFontDatabase>
#include <QTest>
#include <cmath>
#include <limits>

#include "engine/alpha_mask.h"
#include "engine/drawn_area.h"
#include "engine/layer_placement.h"
#include "engine/text_stamp.h"
#include "test_images.h"

namespace {

const QString kFamily = QStringLiteral("WenQuanYi Micro Hei");
constexpr int kBlack = 0x000000;  // 0x00BBGGRR

// A capital I on white: one upright stem, so that points left and right of it are easy to name.
TextStamp Stem(int opacity = 255) {
  return TextStamp{kFamily, 90, kBlack, 0, opacity, 3, QStringLiteral("I"), 40, 20};
}

QImage White() {
  QImage canvas(200, 140, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  return canvas;
}

QImage Drawn(const TextStamp& stamp, const StampEffects& effects) {
  QImage canvas = White();
  StampTextWithEffects(canvas, stamp, effects);
  return canvas;
}

// The stem's solid columns on the middle row of the text, as plain text draws it.
struct StemColumns {
  int left = -1;
  int right = -1;
  int row = -1;
};

StemColumns Measure(const TextStamp& stamp) {
  QImage canvas = White();
  StampText(canvas, stamp);
  StemColumns stem;
  stem.row = static_cast<int>(TextBox(stamp).center().y());
  for (int x = 0; x < canvas.width(); ++x) {
    if (qRed(canvas.pixel(x, stem.row)) < 20) {
      if (stem.left < 0) stem.left = x;
      stem.right = x;
    }
  }
  return stem;
}

QColor Red(int alpha = 255) { return QColor(255, 0, 0, alpha); }

bool IsRed(QRgb pixel) { return Near(pixel, qRgb(255, 0, 0), 6); }
bool IsWhitePixel(QRgb pixel) { return Near(pixel, qRgb(255, 255, 255), 0); }

}  // namespace

Q_DECLARE_METATYPE(StampEffects)
Q_DECLARE_METATYPE(TextStamp)

class TextEffectsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY2(QFontDatabase::hasFamily(kFamily), "fonts-wqy-microhei must be installed");
    const StemColumns stem = Measure(Stem());
    QVERIFY2(stem.left > 0 && stem.right - stem.left >= 4, "the stem of I is found");
  }

  // Without an outline, shadow or box the text draws as StampText does, pixel for pixel; so do
  // values that clamp to nothing.
  void WithoutEffectsDrawsAsPlainText_data() {
    QTest::addColumn<StampEffects>("effects");
    QTest::newRow("none") << StampEffects{};
    StampEffects negative;
    negative.outline = TextOutline{-5, Red()};
    QTest::newRow("outline width -5") << negative;
    StampEffects nan;
    nan.outline = TextOutline{std::nan(""), Red()};
    QTest::newRow("outline width NaN") << nan;
    StampEffects others;
    others.is_template = true;
    others.tiling = StampTiling{};
    QTest::newRow("template and tiling only") << others;
  }
  void WithoutEffectsDrawsAsPlainText() {
    QFETCH(StampEffects, effects);
    for (const int opacity : {255, 100}) {
      QImage plain = White();
      StampText(plain, Stem(opacity));
      QVERIFY(SamePixels(Drawn(Stem(opacity), effects), plain));
    }
  }

  // The outline rings the letters outside their edge; inside, the letters keep their own colour
  // (translucent letters do not show the outline through them).
  void OutlineRingsTheLetters_data() {
    QTest::addColumn<int>("opacity");
    QTest::newRow("opaque letters") << 255;
    QTest::newRow("translucent letters") << 128;
  }
  void OutlineRingsTheLetters() {
    QFETCH(int, opacity);
    const StemColumns stem = Measure(Stem());
    StampEffects effects;
    effects.outline = TextOutline{4, Red()};
    const QImage image = Drawn(Stem(opacity), effects);
    const int row = stem.row;
    QVERIFY(IsRed(image.pixel(stem.left - 2, row)));
    QVERIFY(IsRed(image.pixel(stem.right + 2, row)));
    QVERIFY(IsWhitePixel(image.pixel(stem.left - 7, row)));
    QVERIFY(IsWhitePixel(image.pixel(stem.right + 7, row)));
    const QRgb inside = image.pixel((stem.left + stem.right) / 2, row);
    QCOMPARE(qRed(inside), qGreen(inside));  // grey: no red under the letter
    QVERIFY(Near(inside, qRgb(255 - opacity, 255 - opacity, 255 - opacity), 3));
  }

  // The shadow is the letters' shape moved by its offset, blurred by its radius, in its colour
  // and alpha, under the letters.
  void ShadowFallsAtItsOffset_data() {
    QTest::addColumn<double>("blur");
    QTest::addColumn<int>("alpha");
    QTest::newRow("sharp, opaque") << 0.0 << 255;
    QTest::newRow("sharp, half transparent") << 0.0 << 128;
    QTest::newRow("blurred by 4") << 4.0 << 255;
  }
  void ShadowFallsAtItsOffset() {
    QFETCH(double, blur);
    QFETCH(int, alpha);
    const StemColumns stem = Measure(Stem());
    StampEffects effects;
    effects.shadow = TextShadow{30, 5, blur, Red(alpha)};
    const QImage image = Drawn(Stem(), effects);
    const int middle = (stem.left + stem.right) / 2;
    const int row = stem.row;
    // White blended with red at the shadow's alpha, in the middle of the moved stem (the blur
    // thins a stem of a few pixels).
    const QRgb shade = image.pixel(middle + 30, row + 5);
    if (blur == 0) {
      QVERIFY(Near(shade, qRgb(255, 255 - alpha, 255 - alpha), 3));
    } else {
      QVERIFY(qRed(shade) == 255 && qGreen(shade) < 160 && qGreen(shade) == qBlue(shade));
    }
    QVERIFY(qRed(image.pixel(middle, row)) < 20);  // the letter itself, on top
    // Beyond the stem's edge by 3: clear when sharp, shaded when blurred; nothing beyond the
    // radius.
    const QRgb beside = image.pixel(stem.right + 30 + 3, row + 5);
    QCOMPARE(IsWhitePixel(beside), blur == 0);
    QVERIFY(IsWhitePixel(image.pixel(stem.right + 30 + 2 + static_cast<int>(blur) + 2, row + 5)));
  }

  // The box is the text's layout box grown by its padding, corners rounded, under the letters.
  void BoxFillsThePadding_data() {
    QTest::addColumn<double>("radius");
    QTest::addColumn<bool>("corner_filled");
    QTest::newRow("square corners") << 0.0 << true;
    QTest::newRow("rounded corners") << 12.0 << false;
  }
  void BoxFillsThePadding() {
    QFETCH(double, radius);
    QFETCH(bool, corner_filled);
    StampEffects effects;
    effects.box = BackgroundBox{10, radius, QColor(0, 0, 255)};
    const QImage image = Drawn(Stem(), effects);
    const QRect box = TextBox(Stem()).toAlignedRect();
    const auto is_blue = [](QRgb pixel) { return Near(pixel, qRgb(0, 0, 255), 3); };
    QVERIFY(is_blue(image.pixel(box.left() - 5, box.center().y())));
    QVERIFY(is_blue(image.pixel(box.center().x(), box.bottom() + 8)));
    QVERIFY(IsWhitePixel(image.pixel(box.left() - 13, box.center().y())));
    QCOMPARE(is_blue(image.pixel(box.left() - 9, box.top() - 9)), corner_filled);
    const StemColumns stem = Measure(Stem());
    QVERIFY(qRed(image.pixel(stem.left + 1, stem.row)) < 20);
  }

  // Absurd values are clamped: nothing costs more than the image, and nothing hangs.
  void ClampsBadValues_data() {
    QTest::addColumn<StampEffects>("given");
    QTest::addColumn<StampEffects>("clamped");
    const double huge = 1e9;
    const double nan = std::nan("");
    StampEffects given;
    given.outline = TextOutline{huge, Red()};
    given.shadow = TextShadow{huge, -huge, 10000, Red()};
    given.box = BackgroundBox{-3, huge, Red()};
    StampEffects clamped;
    clamped.outline = TextOutline{kMaxEffectPixels, Red()};
    clamped.shadow = TextShadow{kMaxEffectPixels, -kMaxEffectPixels, kMaxBlurPixels, Red()};
    clamped.box = BackgroundBox{0, kMaxEffectPixels, Red()};
    QTest::newRow("huge and negative") << given << clamped;
    given.outline = TextOutline{-5, Red()};
    given.shadow = TextShadow{nan, nan, nan, Red()};
    given.box = BackgroundBox{nan, std::numeric_limits<double>::infinity(), Red()};
    clamped.outline.reset();
    clamped.shadow = TextShadow{0, 0, 0, Red()};
    clamped.box = BackgroundBox{0, kMaxEffectPixels, Red()};
    QTest::newRow("negative width, NaN, infinity") << given << clamped;
  }
  void ClampsBadValues() {
    QFETCH(StampEffects, given);
    QFETCH(StampEffects, clamped);
    QCOMPARE(ClampedEffects(given), clamped);
    const QImage image = Drawn(Stem(), given);
    QCOMPARE(image.size(), White().size());
  }

  // A layout that draws the text at twice its own size doubles the effects, and places the whole
  // mark (box included) at its anchor.
  void LayoutScalesEffectsAndPlacesTheMark() {
    PassLayer layer;
    layer.text = Stem();
    layer.text.size = 30;
    layer.effects.box = BackgroundBox{5, 2, Red()};
    layer.effects.shadow = TextShadow{3, 4, 2, Red()};
    layer.layout = StampLayout{Anchor::kBottomRight, StampLayout::Unit::kPixels, 6, 7, 60};
    const PlacedLayer placed = PlaceLayer(layer, QImage(), QSize(300, 200));
    QCOMPARE(placed.layer.text.size, 60);
    QCOMPARE(placed.layer.effects.box, (BackgroundBox{10, 4, Red()}));
    QCOMPARE(placed.layer.effects.shadow, (TextShadow{6, 8, 4, Red()}));
    // Its box's fractional edges round outwards by up to a pixel.
    QVERIFY(qAbs(placed.box.right() - (300 - 6 - 1)) <= 1);
    QVERIFY(qAbs(placed.box.bottom() - (200 - 7 - 1)) <= 1);
    QCOMPARE(placed.box, MarkBox(TextBox(placed.layer.text), placed.layer.effects).toAlignedRect());
  }

  // The blur spreads a dot no further than its radius, keeps its sum and blurs a flat area to
  // itself.
  void BlurSpreadsWithinItsRadius_data() {
    QTest::addColumn<int>("radius");
    QTest::newRow("1") << 1;
    QTest::newRow("4") << 4;
    QTest::newRow("7") << 7;
  }
  void BlurSpreadsWithinItsRadius() {
    QFETCH(int, radius);
    QImage mask(41, 41, QImage::Format_Alpha8);
    mask.fill(0);
    const int size = 9;
    for (int y = 20 - size / 2; y <= 20 + size / 2; ++y) {
      for (int x = 20 - size / 2; x <= 20 + size / 2; ++x) mask.scanLine(y)[x] = 255;
    }
    BlurAlpha(mask, radius);
    const int reach = size / 2 + radius;
    long sum = 0;
    for (int y = 0; y < mask.height(); ++y) {
      for (int x = 0; x < mask.width(); ++x) {
        const int value = mask.constScanLine(y)[x];
        sum += value;
        if (std::abs(x - 20) > reach || std::abs(y - 20) > reach) QCOMPARE(value, 0);
      }
    }
    QVERIFY(mask.constScanLine(20)[20 + reach] > 0);
    QVERIFY(mask.constScanLine(20)[20] > 0 && mask.constScanLine(20)[20] <= 255);
    QVERIFY(std::abs(sum - 255L * size * size) < 255L * size);
    QImage flat(20, 20, QImage::Format_Alpha8);
    flat.fill(200);
    QImage blurred = flat;
    BlurAlpha(blurred, radius);
    QCOMPARE(blurred.copy(7, 7, 6, 6), flat.copy(7, 7, 6, 6));
  }
  // The batch keeps of each text only what lies within its reach: every pixel the text draws
  // must lie there, at any opacity, style and effect, also where the text leaves the canvas.
  void ReachHoldsEveryDrawnPixel_data() {
    QTest::addColumn<TextStamp>("stamp");
    QTest::addColumn<StampEffects>("effects");
    const TextStamp words{kFamily, 40, kBlack, 0, 255, 3, QStringLiteral("Wj Åg"), 30, 30};
    QTest::newRow("opaque") << words << StampEffects{};
    TextStamp translucent = words;
    translucent.opacity = 90;
    QTest::newRow("translucent") << translucent << StampEffects{};
    TextStamp styled = words;
    styled.style = kFontItalic | kFontUnderline | kFontBold;
    styled.hint = 1;
    QTest::newRow("bold italic underlined, no antialiasing") << styled << StampEffects{};
    TextStamp lines = words;
    lines.text = QStringLiteral("first\nsecond line");
    QTest::newRow("two lines") << lines << StampEffects{};
    TextStamp edge = words;
    edge.x = -25;
    edge.y = 210;
    QTest::newRow("over the edges") << edge << StampEffects{};
    // Each effect reaches further than the em around the letters that a plain text's reach keeps.
    StampEffects shadow;
    shadow.shadow = TextShadow{70, 80, 10, Red(128)};
    QTest::newRow("shadow far off") << words << shadow;
    StampEffects box;
    box.box = BackgroundBox{60, 3, Red(60)};
    QTest::newRow("wide box") << words << box;
    StampEffects all = shadow;
    all.outline = TextOutline{8, Red()};
    all.box = box.box;
    QTest::newRow("outline, shadow and box") << words << all;
    QTest::newRow("effects over the edges") << edge << all;
  }
  void ReachHoldsEveryDrawnPixel() {
    QFETCH(TextStamp, stamp);
    QFETCH(StampEffects, effects);
    QImage canvas(320, 240, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    StampTextWithEffects(canvas, stamp, effects);
    const QRect drawn = DrawnArea(canvas, canvas.rect());
    QVERIFY(!drawn.isEmpty());
    const QRect reach = TextWithEffectsReach(canvas, stamp, effects);
    QVERIFY2(reach.contains(drawn),
             qPrintable(QStringLiteral("drawn %1,%2 %3x%4 beyond the reach %5,%6 %7x%8")
                            .arg(drawn.x())
                            .arg(drawn.y())
                            .arg(drawn.width())
                            .arg(drawn.height())
                            .arg(reach.x())
                            .arg(reach.y())
                            .arg(reach.width())
                            .arg(reach.height())));
    QVERIFY(canvas.rect().contains(reach));
  }
};

QTEST_MAIN(TextEffectsTest)
#include "text_effects_test.moc"
