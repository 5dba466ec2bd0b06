// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/prepared_layers.h"

#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <QTest>

#include "engine/compositing_pass.h"
#include "engine/image_codec.h"
#include "engine/stamping.h"
#include "image_compare.h"

namespace {

// A photo-like background: gradients and a pattern, so that every channel level is met.
QImage Background(int width, int height, int seed, int alpha) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The seed shifts red and blue, so two main images of the same size still differ and pixels
      // left over from an earlier one would show.
      image.setPixel(
          x, y,
          qRgba((x * 7 + seed * 31) % 256, (y * 5 + x * 3) % 256, (x * y / 7 + seed) % 256, alpha));
    }
  }
  return image;
}

// A logo whose alpha falls from opaque in the middle to clear at the edge.
QImage Logo() {
  QImage logo(80, 80, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, and the gradient is blended over them, so they must be
  // cleared first.
  logo.fill(Qt::transparent);
  QPainter painter(&logo);
  QRadialGradient gradient(40, 40, 40);
  gradient.setColorAt(0, QColor(20, 200, 60, 255));
  // Beyond the radius of 40 the gradient continues with this clear colour, so the corners of the
  // square stay empty.
  gradient.setColorAt(1, QColor(200, 30, 90, 0));
  painter.fillRect(logo.rect(), gradient);
  return logo;
}

// Takes opacity before style, while TextStamp holds style before opacity. Both are ints, so a
// swapped pair would compile without complaint.
PassLayer Text(const QString& text, int size, int colour, int opacity, int style, int hint, int x,
               int y) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kText;
  layer.text = TextStamp{
      QStringLiteral("WenQuanYi Micro Hei"), size, colour, style, opacity, hint, text, x, y};
  return layer;
}

PassLayer Picture(const QString& path, int x, int y, int zoom) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kPicture;
  layer.picture_path = path;
  // Placement 0 with one draw and no turn keeps the picture at x, y. A random placement could not
  // be compared between two separate drawings.
  layer.picture = PictureStamp{0, x, y, zoom, 1, 0};
  return layer;
}

}  // namespace

// Checks PreparedLayers, which is set up once from a list of layers and then draws them onto many
// images, against a full compositing pass over each image. The layers are built once in
// initTestCase, and a test that changes them works on its own copy.
class PreparedLayersTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before the other tests. The logo has to be on disk before any of them
  // prepares a layer that names its path.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    logo_path_ = dir_.filePath(QStringLiteral("logo.png"));
    QVERIFY(Logo().save(logo_path_));
    // Overlapping translucent layers: the worst case for drawing the stack once.
    layers_ = {Text(QStringLiteral("Imarok 图章 stamp"), 28, 0x0000FF, 255, 1, 2, 4, 4),
               Picture(logo_path_, 30, 10, 100),
               Text(QStringLiteral("半透明 Half"), 40, 0xFF8800, 128, 0, 0, 10, 30),
               Picture(logo_path_, 60, 40, 60),
               Text(QStringLiteral("underlined"), 18, 0xFFFFFF, 77, 4, 1, 50, 70),
               Text(QStringLiteral("右下 corner"), 22, 0x202020, 230, 2, 3, 120, 100),
               Text(QStringLiteral("Legible 字"), 26, 0xFFFFFF, 200, 0, 0, 20, 60)};
    // Outline, shadow and box, each translucent: a patch holds all of them.
    StampEffects& effects = layers_.last().effects;
    effects.outline = TextOutline{2, QColor(0, 0, 0, 180)};
    effects.shadow = TextShadow{3, 4, 4, QColor(20, 0, 40, 140)};
    effects.box = std::optional<BackgroundBox>({6, 5, QColor(255, 230, 0, 100)});
  }

  void DrawsAsThePass_data() {
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("turned_and_tiled");
    // With a budget of zero no patch can be kept, so this row checks the plain route and the
    // default budget checks the patches. Both must give the same pixels.
    QTest::newRow("layer by layer") << qint64{0} << 255 << false;
    QTest::newRow("from patches") << PreparedLayers::kDefaultStackBudget << 255 << false;
    // With a main image at alpha 120, blending changes the canvas's alpha too, which an opaque
    // background would hide.
    QTest::newRow("from patches, translucent image")
        << PreparedLayers::kDefaultStackBudget << 120 << false;
    QTest::newRow("turned and tiled, layer by layer") << qint64{0} << 255 << true;
    QTest::newRow("turned and tiled, from patches")
        << PreparedLayers::kDefaultStackBudget << 255 << true;
  }

  // Sizes repeat so that most images are drawn from patches where the budget allows them. A layer
  // drawn alone onto a clear canvas and composited blends exactly as drawn directly.
  void DrawsAsThePass() {
    QFETCH(qint64, budget);
    QFETCH(int, alpha);
    QFETCH(bool, turned_and_tiled);
    // A copy, so that the effects set below do not leak into the rows that run later.
    QVector<PassLayer> layers = layers_;
    if (turned_and_tiled) {
      layers[0].effects.angle = 30;
      layers[1].effects.angle = 90;
      layers[2].effects.tiling = StampTiling{StampTiling::Pattern::kDiagonal, 12, 6, 20};
      // This layer combines a layout, tiling and an angle, so the order in which they are applied
      // matters here and must agree with the pass.
      layers[3].layout =
          StampLayout{Anchor::kCentre, StampLayout::Unit::kShorterSidePercent, 0, 0, 15};
      layers[3].effects.tiling = StampTiling{StampTiling::Pattern::kGrid, 4, 2, 0};
      layers[3].effects.angle = -15;
      layers[5].layout = StampLayout{Anchor::kBottomRight, StampLayout::Unit::kPixels, 4, 4, 0};
      // Far more than a full turn: both ways of drawing must settle on the same direction.
      layers[5].effects.angle = 1e9;
    }
    PrepareOptions options;
    options.stack_budget_bytes = budget;
    // Built once outside the loop, so whatever it keeps from one image is still there for the
    // next.
    const PreparedLayers prepared(layers, options);
    // The size repeats, changes once and then returns, which covers reuse at the same size, a
    // switch to another and coming back after it.
    const QList<QSize> sizes = {{200, 130}, {200, 130}, {160, 200}, {200, 130}, {200, 130}};
    for (int i = 0; i < sizes.size(); ++i) {
      const QString path = dir_.filePath(QStringLiteral("main%1.png").arg(i));
      QVERIFY(Background(sizes[i].width(), sizes[i].height(), i, alpha).save(path));
      // The reference reads the saved file and draws every layer from scratch, with no edited
      // layer.
      const QImage expected = RunCompositingPass(PassInput{path, layers, std::nullopt});
      // Decodes the same file the reference used, so both start from identical pixels and any
      // difference comes from drawing the layers.
      QImage canvas = MakeCanvas(DecodeImageFile(path));
      prepared.Draw(canvas);
      const int difference = MaxDifference(canvas, expected);
      // No tolerance: even one level in one channel is a failure, and the message names the image
      // and the size of the difference.
      QVERIFY2(difference == 0,
               qPrintable(QStringLiteral("image %1 differs by %2").arg(i).arg(difference)));
    }
  }

  void ReportsLayersThatDrawNothing() {
    // Has an image suffix but holds text, so it can be opened but not decoded. The missing
    // gone.png below covers the other way to fail, and both must report the same state.
    const QString not_an_image = dir_.filePath(QStringLiteral("notes.png"));
    QFile file(not_an_image);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing writes the buffered text out before PreparedLayers reads the file.
    file.close();
    PassLayer unknown_font = Text(QStringLiteral("x"), 20, 0, 255, 0, 0, 0, 0);
    unknown_font.text.family = QStringLiteral("No Such Family Anywhere");
    const PreparedLayers prepared({Text(QStringLiteral("ok"), 20, 0, 255, 0, 0, 0, 0),
                                   Text(QString(), 20, 0, 255, 0, 0, 0, 0),
                                   Text(QStringLiteral("x"), 0, 0, 255, 0, 0, 0, 0), unknown_font,
                                   Picture(dir_.filePath(QStringLiteral("gone.png")), 0, 0, 100),
                                   Picture(not_an_image, 0, 0, 100), Picture(logo_path_, 0, 0, 0),
                                   Picture(logo_path_, 0, 0, 50)});
    using State = PreparedLayers::LayerState;
    // In the order of the layers above. Empty text, size 0 and zoom 0 are valid layers with
    // nothing to show, so they are reported apart from a missing font or an unreadable picture.
    const QList<State> expected = {State::kReady,
                                   State::kNothingToDraw,
                                   State::kNothingToDraw,
                                   State::kFontMissing,
                                   State::kPictureUnreadable,
                                   State::kPictureUnreadable,
                                   State::kNothingToDraw,
                                   State::kReady};
    // Layers that draw nothing keep their place in the count, so State(i) still refers to layer i.
    // Checking the count first also keeps the loop within range.
    QCOMPARE(prepared.LayerCount(), expected.size());
    for (int i = 0; i < expected.size(); ++i) QCOMPARE(prepared.State(i), expected[i]);
  }

 private:
  // Deletes the logo and the generated images along with the test object, so the paths in layers_
  // stay usable in every test.
  QTemporaryDir dir_;
  QString logo_path_;
  QVector<PassLayer> layers_;
};

QTEST_MAIN(PreparedLayersTest)
#include "prepared_layers_test.moc"
