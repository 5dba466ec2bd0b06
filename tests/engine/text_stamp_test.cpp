// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/text_stamp.h"

#include <QFontDatabase>
#include <QTest>
#include <limits>

#include "engine/font_lookup.h"
#include "engine/image_codec.h"
#include "engine/stamping.h"
#include "test_images.h"

namespace {

// Default family of Stamp(). The cases that expect ink depend on it, so initTestCase() checks that
// it is installed before they run.
const QString kFamily = QStringLiteral("WenQuanYi Micro Hei");
// Red sits in the lowest byte here but in the third byte of a QRgb, so this value is for passing
// to the stamper and must not be compared with a pixel.
constexpr int kRed = 0x0000FF;  // 0x00BBGGRR

// Tolerance 0 means that even a faint tint counts as ink.
bool IsWhite(QRgb pixel) { return Near(pixel, qRgb(255, 255, 255), 0); }

// The default size matters to the callers: OpacityDecidesWhatIsDrawn() expects 200 × 80 pixels
// back.
QByteArray WhitePng(int width = 200, int height = 80) {
  return Encode(SolidImage(width, height, Qt::white));
}

// Runs the whole path from encoded image to decoded result, so the tests can look at pixels
// without knowing how the text was drawn.
QImage Stamp(const QByteArray& image, int size, int colour, int style, int opacity, int hint,
             const QString& text, int x, int y, const QString& family = kFamily) {
  const QByteArray png = TxtToPic(image, family, size, colour, style, opacity, hint, text, x, y);
  // Output that is neither empty nor a PNG becomes a null image, so a size check in the calling
  // test fails instead of accepting another format.
  if (!png.isEmpty() && !IsPng(png)) return {};
  return DecodeImageBytes(png);
}

// Leftmost column holding a reddish pixel within the rows [top, bottom]; -1 when none.
int LeftmostRed(const QImage& image, int top, int bottom) {
  // The copy starts at column 0, so the box's left edge is still a column of the full image; only
  // the rows are renumbered. `bottom` is inclusive, hence the + 1.
  const QRect box = BoundingBox(image.copy(0, top, image.width(), bottom - top + 1), IsReddish);
  return box.isEmpty() ? -1 : box.left();
}

}  // namespace

// Checks text stamping from the outside: a small image is encoded, stamped, decoded again, and its
// pixels are counted or boxed. No reference pictures are stored; a case compares two renderings
// with each other or sets loose lower bounds on ink. Each slot with a `_data` partner runs once
// per row, and its QFETCH names and types must match the columns declared there.
class TextStampTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before the other slots and skips them all if it fails, so a missing font
  // gives one clear message instead of many pixel failures.
  void initTestCase() {
    QVERIFY2(QFontDatabase::hasFamily(kFamily), "fonts-wqy-microhei must be installed");
  }

  // The colour's low three bytes are blue, green, red from the top down and swap into QRgb order,
  // while the opacity keeps just its low 8 bits as alpha.
  void TextArgbBuildsBrushColour_data() {
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<QRgb>("argb");
    QTest::newRow("opaque red") << 255 << 255 << QRgb(0xFFFF0000);
    QTest::newRow("half blue") << 0xFF0000 << 128 << QRgb(0x800000FF);
    QTest::newRow("green, opacity -1 is 255") << 0x00FF00 << -1 << QRgb(0xFF00FF00);
    QTest::newRow("opacity 256 is 0") << 255 << 256 << QRgb(0x00FF0000);
    // 0x7F123456 holds blue 0x12, green 0x34 and red 0x56; with the 0x7F dropped and alpha 255 the
    // result is 0xFF563412.
    QTest::newRow("top byte ignored") << int(0x7F123456) << 255 << QRgb(0xFF563412);
    // -1 has all bits set, so each colour byte is 255, and opacity 1 becomes the alpha byte.
    QTest::newRow("negative colour") << -1 << 1 << QRgb(0x01FFFFFF);
  }
  void TextArgbBuildsBrushColour() {
    QFETCH(int, colour);
    QFETCH(int, opacity);
    QFETCH(QRgb, argb);
    QCOMPARE(TextArgb(colour, opacity), argb);
  }

  // The Windows names must resolve even where those fonts are not installed, so the rows state
  // only whether some family is found, not which one.
  void ResolvesFamilies_data() {
    QTest::addColumn<QString>("requested");
    QTest::addColumn<bool>("found");
    QTest::newRow("installed") << kFamily << true;
    QTest::newRow("微软雅黑") << QStringLiteral("微软雅黑") << true;
    QTest::newRow("Microsoft YaHei, any case") << QStringLiteral("microsoft yahei") << true;
    QTest::newRow("黑体") << QStringLiteral("黑体") << true;
    QTest::newRow("宋体") << QStringLiteral("宋体") << true;
    QTest::newRow("Arial") << QStringLiteral("Arial") << true;
    QTest::newRow("unknown") << QStringLiteral("No Such Family Imarok") << false;
    QTest::newRow("empty") << QString() << false;
  }
  void ResolvesFamilies() {
    QFETCH(QString, requested);
    QFETCH(bool, found);
    const QString family = ResolveFontFamily(requested);
    // An empty string is how the lookup reports that nothing fits.
    QCOMPARE(!family.isEmpty(), found);
    // A substitute is no use unless the font database has it, so the returned name is looked up
    // again.
    if (found) QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
  }

  // Opacity wraps at 8 bits here too: -1 draws like 255, and 256 like 0.
  void OpacityDecidesWhatIsDrawn_data() {
    QTest::addColumn<int>("opacity");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("255") << 255 << true;
    QTest::newRow("-1 acts as 255") << -1 << true;
    QTest::newRow("0") << 0 << false;
    QTest::newRow("256 acts as 0") << 256 << false;
  }
  void OpacityDecidesWhatIsDrawn() {
    QFETCH(int, opacity);
    QFETCH(bool, drawn);
    const QImage out = Stamp(WhitePng(), 40, kRed, 0, opacity, -1, QStringLiteral("MMMM"), 10, 10);
    QCOMPARE(out.size(), QSize(200, 80));
    const int red = CountPixels(out, out.rect(), IsReddish);
    if (drawn) {
      // A loose lower bound: the exact count depends on how the glyphs are rasterised. The message
      // carries the count for a failing run.
      QVERIFY2(red > 100, qPrintable(QString::number(red)));
      // Opaque text keeps the image opaque and draws pure red where a glyph is solid.
      QVERIFY(CountPixels(out, out.rect(), [](QRgb p) { return p == qRgb(255, 0, 0); }) > 20);
    } else {
      // All 16000 pixels must be exactly white, so text drawn with alpha 0 may not leave even a
      // rounding difference.
      QCOMPARE(CountPixels(out, out.rect(), IsWhite), 200 * 80);
    }
  }

  // Translucent text blends with the image under it and never makes it see-through, whatever
  // the antialiasing.
  void TranslucentTextBlends_data() {
    QTest::addColumn<int>("hint");
    QTest::newRow("-1 default") << -1;
    QTest::newRow("1 no antialiasing") << 1;
    QTest::newRow("2 no antialiasing") << 2;
    QTest::newRow("4 antialiasing") << 4;
  }
  void TranslucentTextBlends() {
    QFETCH(int, hint);
    // Half-transparent blue (0xFF0000, 128) over white gives about (127, 127, 255).
    const QImage out = Stamp(WhitePng(), 60, 0xFF0000, 0, 128, hint, QStringLiteral("███"), 10, 5);
    // White keeps 127 of its 255 levels of red and green under alpha 128 (255 - 128), while blue
    // stays 255. The tolerance of 3 absorbs rounding. The block characters give large solid areas,
    // so many pixels have full coverage even with antialiasing.
    const int blended =
        CountPixels(out, out.rect(), [](QRgb p) { return Near(p, qRgb(127, 127, 255), 3); });
    QVERIFY2(blended > 100, qPrintable(QString::number(blended)));
    // The input is opaque, so one pixel with alpha below 255 means that the text replaced the
    // image instead of blending with it.
    QCOMPARE(CountPixels(out, out.rect(), [](QRgb p) { return qAlpha(p) < 255; }), 0);
  }

  // A translucent line ends where the opaque one does, whatever the hint does to the advances.
  void LongTranslucentLineKeepsItsEnd_data() {
    // Long lines make small differences visible: an error in one letter's advance adds up over 80
    // letters until the line's end moves by whole pixels.
    QTest::addColumn<int>("hint");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    const QString sentence = QStringLiteral(
        "The quick brown fox jumps over the lazy dog while the photographer takes one more photo");
    const QString ems = QString(80, QLatin1Char('m'));
    // Seven hints with one sentence and three sizes of the repeated letter give 28 rows.
    for (const int hint : {-1, 0, 1, 2, 3, 4, 5}) {
      QTest::addRow("hint %d, sentence at 9 px", hint) << hint << 9 << sentence;
      for (const int size : {10, 12, 14}) {
        QTest::addRow("hint %d, 80 m at %d px", hint, size) << hint << size << ems;
      }
    }
  }
  void LongTranslucentLineKeepsItsEnd() {
    QFETCH(int, hint);
    QFETCH(int, size);
    QFETCH(QString, text);
    const QByteArray white = WhitePng(1200, 40);
    // Anything other than pure white counts, so the paler edge pixels of the translucent line are
    // boxed as well.
    const auto inked = [](QRgb p) { return !IsWhite(p); };
    const QRect opaque = BoundingBox(Stamp(white, size, kRed, 0, 255, hint, text, 5, 5), inked);
    const QRect translucent =
        BoundingBox(Stamp(white, size, kRed, 0, 128, hint, text, 5, 5), inked);
    // Above 300 shows that a long line was really drawn; below 1190 shows that the edge of the
    // 1200 pixel image did not cut it. A cut line would make both right edges equal and hide a
    // difference.
    QVERIFY(opaque.right() > 300 && opaque.right() < 1190);
    QCOMPARE(translucent.right(), opaque.right());
    QCOMPARE(translucent.left(), opaque.left());
  }

  // Sizes up to the largest a cell can hold draw without overflow, clamped to what can be drawn.
  void HugeSizesDrawClamped_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("opacity");
    QTest::newRow("largest int, translucent") << std::numeric_limits<int>::max() << 128;
    QTest::newRow("largest int, opaque") << std::numeric_limits<int>::max() << 255;
    // The smallest size that needs clamping, which catches a limit that is off by one.
    QTest::newRow("just above the clamp, translucent") << kMaxTextPixelSize + 1 << 128;
  }
  void HugeSizesDrawClamped() {
    QFETCH(int, size);
    QFETCH(int, opacity);
    // The origin moves left and up by a quarter and a half of the clamped size, so the small image
    // looks at a spot inside the huge letter's box, not at its blank corner.
    const QImage out = Stamp(WhitePng(100, 60), size, kRed, 0, opacity, 3, QStringLiteral("M"),
                             -kMaxTextPixelSize / 4, -kMaxTextPixelSize / 2);
    QCOMPARE(out.size(), QSize(100, 60));
    const QImage clamped =
        Stamp(WhitePng(100, 60), kMaxTextPixelSize, kRed, 0, opacity, 3, QStringLiteral("M"),
              -kMaxTextPixelSize / 4, -kMaxTextPixelSize / 2);
    // Any size above the limit must give the very pixels of the limit itself.
    QVERIFY(SamePixels(out, clamped));
  }

  void NothingDrawable_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown family")
        << QStringLiteral("No Such Family Imarok") << 30 << QStringLiteral("MMM");
    QTest::newRow("empty family") << QString() << 30 << QStringLiteral("MMM");
    QTest::newRow("size 0") << kFamily << 0 << QStringLiteral("MMM");
    QTest::newRow("negative size") << kFamily << -12 << QStringLiteral("MMM");
    QTest::newRow("empty text") << kFamily << 30 << QString();
  }
  // With nothing to draw the image still comes back as a PNG with its pixels unchanged. Empty
  // output is kept for input that cannot be decoded, see UndecodableInputGivesEmptyOutput().
  void NothingDrawable() {
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(QString, text);
    // A see-through background with a single opaque pixel reveals a result that was flattened onto
    // a colour or lost its content.
    QImage input = SolidImage(60, 40, QColor(0, 0, 255, 0));
    input.setPixel(5, 5, qRgba(10, 20, 30, 255));
    // Calls TxtToPic() directly because the raw bytes are checked, which Stamp() does not hand
    // out.
    const QByteArray png = TxtToPic(Encode(input), family, size, kRed, 0, 255, -1, text, 5, 5);
    QVERIFY(IsPng(png));
    QVERIFY(SamePixels(DecodeImageBytes(png), input));
  }

  // Each row sets a single bit, so a bit that is ignored shows up under its own name.
  void StyleBitsChangeTheDrawing_data() {
    QTest::addColumn<int>("style");
    QTest::newRow("bold") << 1;
    QTest::newRow("italic") << 2;
    QTest::newRow("underline") << 4;
    QTest::newRow("strikeout") << 8;
  }
  void StyleBitsChangeTheDrawing() {
    QFETCH(int, style);
    const QString text = QStringLiteral("Imarok");
    const QImage regular = Stamp(WhitePng(), 30, kRed, 0, 255, -1, text, 10, 10);
    const QImage styled = Stamp(WhitePng(), 30, kRed, style, 255, -1, text, 10, 10);
    QVERIFY(!SamePixels(regular, styled));
    // Only bold is expected to add ink for certain, so the other styles just have to differ from
    // the regular drawing.
    if (style == 1) {
      QVERIFY(CountPixels(styled, styled.rect(), IsReddish) >
              CountPixels(regular, regular.rect(), IsReddish));
    }
  }

  void HintSetsAntialiasing_data() {
    QTest::addColumn<int>("hint");
    QTest::addColumn<bool>("antialiased");
    QTest::newRow("1 no antialiasing, hinted") << 1 << false;
    QTest::newRow("2 no antialiasing") << 2 << false;
    QTest::newRow("3 antialiasing, hinted") << 3 << true;
    QTest::newRow("4 antialiasing") << 4 << true;
    QTest::newRow("5 antialiasing") << 5 << true;
  }
  void HintSetsAntialiasing() {
    QFETCH(int, hint);
    QFETCH(bool, antialiased);
    // Black text on white lets the red channel alone measure coverage: 0 is solid ink, 255 bare
    // paper.
    const QImage out = Stamp(WhitePng(), 30, 0, 0, 255, hint, QStringLiteral("Oo&"), 10, 10);
    // Levels 21 to 234 count as partly covered edge pixels, which exist only with antialiasing.
    const int grey =
        CountPixels(out, out.rect(), [](QRgb p) { return qRed(p) > 20 && qRed(p) < 235; });
    // Without this check a blank image would pass the rows that expect no grey.
    QVERIFY(CountPixels(out, out.rect(), [](QRgb p) { return qRed(p) <= 20; }) > 20);
    QCOMPARE(grey > 0, antialiased);
  }

  void LineBreaksStartLinesAtSameX_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("LF") << QStringLiteral("M\nM");
    QTest::newRow("CR LF") << QStringLiteral("M\r\nM");
  }
  // A single "M" at the same place serves as the ruler: its box tells which rows belong to the
  // first line and where the left edge must be.
  void LineBreaksStartLinesAtSameX() {
    QFETCH(QString, text);
    const QImage out = Stamp(WhitePng(120, 120), 30, kRed, 0, 255, -1, text, 40, 5);
    const QImage single =
        Stamp(WhitePng(120, 120), 30, kRed, 0, 255, -1, QStringLiteral("M"), 40, 5);
    const QRect one = BoundingBox(single, IsReddish);
    QVERIFY(!one.isEmpty());
    // y is the top of the text, not its baseline; a baseline at 5 would put most of the letter
    // above the image.
    QVERIFY(one.top() >= 5);
    // Skips three rows below the first line, so its lowest edge pixels are not taken for the
    // second line.
    const int second_top = one.bottom() + 4;
    const int first_left = LeftmostRed(out, one.top(), one.bottom());
    const int second_left = LeftmostRed(out, second_top, out.height() - 1);
    QVERIFY2(second_left >= 0, "no second line");
    QCOMPARE(first_left, one.left());
    QCOMPARE(second_left, first_left);
    // Only the line break separates the two lines: nothing drawn right of the first "M".
    QCOMPARE(CountPixels(out, QRect(one.right() + 3, 0, 120, one.bottom() + 1), IsReddish), 0);
  }

  void TextIsClippedAtTheEdges_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("left of and above") << -15 << -20;
    QTest::newRow("past right and bottom") << 85 << 40;
  }
  void TextIsClippedAtTheEdges() {
    QFETCH(int, x);
    QFETCH(int, y);
    // At (85, 40) only 15 columns and 20 rows of the image are left for the text, yet part of it
    // must appear there.
    const QImage out =
        Stamp(WhitePng(100, 60), 40, kRed, 0, 255, -1, QStringLiteral("MMMMMM\nMMMMMM"), x, y);
    QCOMPARE(out.size(), QSize(100, 60));
    QVERIFY(CountPixels(out, out.rect(), IsReddish) > 50);
  }

  // Coordinates from cells clamp to the 32-bit range; text that far away draws nothing.
  void FarAwayTextDrawsNothing_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("opacity");
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    QTest::newRow("largest, opaque") << kMax << kMax << 255;
    QTest::newRow("largest, translucent") << kMax << kMax << 128;
    QTest::newRow("smallest, opaque") << kMin << kMin << 255;
    QTest::newRow("smallest, translucent") << kMin << kMin << 128;
    QTest::newRow("mixed, translucent") << kMin << kMax << 128;
  }
  // At the ends of the int range, adding a text width or a line height in plain int would overflow
  // and could bring the text back into view. Two lines make sure that the second line's offset is
  // tried as well.
  void FarAwayTextDrawsNothing() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, opacity);
    const QImage out =
        Stamp(WhitePng(100, 60), 40, kRed, 0, opacity, 1, QStringLiteral("MM\nMM"), x, y);
    QCOMPARE(out.size(), QSize(100, 60));
    QCOMPARE(CountPixels(out, out.rect(), IsWhite), 100 * 60);
  }

  void TransparencyKeptWhereNoTextFalls() {
    QImage input = SolidImage(100, 60, QColor(0, 0, 0, 0));
    // A translucent pixel in the far corner shows whether stamping disturbs partial alpha away
    // from the text.
    input.setPixel(99, 59, qRgba(0, 255, 0, 90));
    const QImage out = Stamp(Encode(input), 20, kRed, 0, 255, -1, QStringLiteral("M"), 10, 10);
    QCOMPARE(qAlpha(PixelAt(out, 90, 5)), 0);
    QCOMPARE(qAlpha(PixelAt(out, 5, 50)), 0);
    // The tolerance of 2 leaves room for rounding when a colour with low alpha is converted.
    QVERIFY(Near(PixelAt(out, 99, 59), qRgba(0, 255, 0, 90), 2));
    QVERIFY(CountPixels(out, QRect(10, 10, 30, 30), IsReddish) > 10);
  }

  void JpegInPngOut() {
    // The input has no alpha channel and is not a PNG, so the output format cannot simply follow
    // the input's.
    const QByteArray jpg = Encode(SolidImage(64, 48, Qt::white, QImage::Format_RGB32), "jpg", 90);
    const QByteArray png = TxtToPic(jpg, kFamily, 20, kRed, 0, 255, -1, QStringLiteral("A"), 1, 1);
    QVERIFY(IsPng(png));
    const QImage out = DecodeImageBytes(png);
    QCOMPARE(out.size(), QSize(64, 48));
    QVERIFY(CountPixels(out, out.rect(), IsReddish) > 5);
  }

  void UndecodableInputGivesEmptyOutput_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("no image here");
  }
  void UndecodableInputGivesEmptyOutput() {
    QFETCH(QByteArray, image);
    // Only an empty result tells the caller of the failure; no error value comes with it.
    QVERIFY(TxtToPic(image, kFamily, 20, kRed, 0, 255, -1, QStringLiteral("A"), 1, 1).isEmpty());
  }

  // Joins the family lookup to the drawing: ResolvesFamilies() tests the name alone, this test
  // that text asked for under it reaches the image.
  void WindowsFamilyNameDraws() {
    const QImage out = Stamp(WhitePng(), 30, kRed, 0, 255, -1, QStringLiteral("示例文字"), 5, 5,
                             QStringLiteral("微软雅黑"));
    QVERIFY(CountPixels(out, out.rect(), IsReddish) > 50);
  }
};

// Supplies main() with the application object that Qt's fonts need. The include below is required
// because a class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TextStampTest)
#include "text_stamp_test.moc"
