// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/layer_colour.h"

#include <QColorSpace>
#include <QTemporaryDir>
#include <QTest>

#include "engine/compositing_pass.h"
#include "engine/image_codec.h"
#include "engine/prepared_layers.h"
#include "engine/stamping.h"
#include "test_images.h"

namespace {

const QRgb kSrgbColour = qRgb(200, 120, 50);
const QRgb kPhotoColour = qRgb(90, 160, 210);

QImage Photo(const QColorSpace& space) {
  QImage photo(160, 100, QImage::Format_RGB32);
  photo.fill(kPhotoColour);
  photo.setColorSpace(space);
  return photo;
}

// A solid block of text: a bold run of full-height letters, 60 px.
PassLayer TextLayer() {
  PassLayer layer;
  layer.text = TextStamp{QStringLiteral("WenQuanYi Micro Hei"),
                         60,
                         50 << 16 | 120 << 8 | 200,
                         1,
                         255,
                         -1,
                         QStringLiteral("HH"),
                         2,
                         2};
  return layer;
}

PassLayer PictureLayer(const QString& path) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kPicture;
  layer.picture_path = path;
  layer.picture = PictureStamp{0, 100, 60, 100, 1, 0};
  return layer;
}

int PixelsNear(const QImage& image, const QRect& area, QRgb colour, int tolerance) {
  return CountPixels(image, area, [&](QRgb pixel) { return Near(pixel, colour, tolerance); });
}

QImage AsSrgb(QImage image) {
  image.convertTo(QImage::Format_RGB32);
  if (image.colorSpace().isValid()) image.convertToColorSpace(QColorSpace::SRgb);
  return image;
}

}  // namespace

class LayerColourTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  // Both the window's pass and the batch's prepared layers draw in the photo's colour space:
  // converted back to sRGB, the text, its box and an sRGB picture keep their colour within 2
  // levels, and the photo's own pixels keep theirs.
  void LayersKeepTheirColourOnAnyProfile_data() {
    QTest::addColumn<QColorSpace>("space");
    QTest::addColumn<bool>("prepared");
    const QColorSpace p3(QColorSpace::DisplayP3);
    const QColorSpace adobe(QColorSpace::AdobeRgb);
    QTest::newRow("Display P3, pass") << p3 << false;
    QTest::newRow("Display P3, prepared layers") << p3 << true;
    QTest::newRow("Adobe RGB, pass") << adobe << false;
    QTest::newRow("Adobe RGB, prepared layers") << adobe << true;
    QTest::newRow("no profile, pass") << QColorSpace() << false;
    QTest::newRow("no profile, prepared layers") << QColorSpace() << true;
  }

  void LayersKeepTheirColourOnAnyProfile() {
    QFETCH(QColorSpace, space);
    QFETCH(bool, prepared);
    const QString photo = WriteFile(dir_.filePath("photo.png"), Encode(Photo(space)));
    const QString block =
        WriteFile(dir_.filePath("block.png"), Encode(SolidImage(30, 20, kSrgbColour)));
    // A box in the text's colour (its effects' colours convert as its letters' colour does).
    PassLayer boxed = TextLayer();
    boxed.text.size = 6;
    boxed.text.text = QStringLiteral(".");
    boxed.text.x = 112;
    boxed.text.y = 12;
    boxed.effects.box = std::optional<BackgroundBox>({8, 0, QColor(kSrgbColour)});
    const QVector<PassLayer> layers = {TextLayer(), PictureLayer(block), boxed};
    QImage canvas;
    if (prepared) {
      canvas = MakeCanvas(DecodeImageFile(photo));
      PreparedLayers(layers).Draw(canvas);
    } else {
      canvas = RunCompositingPass(PassInput{photo, layers, std::nullopt});
    }
    QCOMPARE(canvas.colorSpace(), space);
    QCOMPARE(PixelAt(canvas, 150, 5), kPhotoColour);  // away from the layers: as it was

    const QImage srgb = AsSrgb(canvas);
    QVERIFY2(PixelsNear(srgb, QRect(0, 0, 100, 80), kSrgbColour, 2) > 200,
             qPrintable(QString::number(PixelsNear(srgb, QRect(0, 0, 100, 80), kSrgbColour, 2))));
    QCOMPARE(PixelsNear(srgb, QRect(100, 60, 30, 20), kSrgbColour, 2), 30 * 20);
    QCOMPARE(PixelsNear(srgb, QRect(105, 5, 8, 8), kSrgbColour, 2), 8 * 8);
  }

  // A picture with a profile of its own is drawn in the photo's space, here sRGB.
  void PictureOfAnotherProfileIsConverted() {
    QImage picture = SolidImage(30, 20, kSrgbColour, QImage::Format_RGB32);
    picture.setColorSpace(QColorSpace::SRgb);
    picture.convertToColorSpace(QColorSpace::DisplayP3);
    const QString path = WriteFile(dir_.filePath("p3-block.png"), Encode(picture));
    const QString photo = WriteFile(dir_.filePath("plain.png"), Encode(Photo(QColorSpace())));
    QImage canvas = MakeCanvas(DecodeImageFile(photo));
    PreparedLayers({PictureLayer(path)}).Draw(canvas);
    QCOMPARE(PixelsNear(canvas, QRect(100, 60, 30, 20), kSrgbColour, 2), 30 * 20);
  }

 private:
  QTemporaryDir dir_;
};

QTEST_MAIN(LayerColourTest)
#include "layer_colour_test.moc"
