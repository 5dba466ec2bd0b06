// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QTemporaryDir>
#include <QTest>

#include "document/build_pass_input.h"
#include "editor/added_row.h"
#include "engine/anchor.h"
#include "engine/compositing_pass.h"
#include "engine/image_codec.h"
#include "engine/prepared_layers.h"
#include "engine/stamping.h"
#include "image_compare.h"

Q_DECLARE_METATYPE(StampEffects)
Q_DECLARE_METATYPE(LayoutChoice)

namespace {

StampEffects Outline(double width) {
  StampEffects effects;
  effects.outline = TextOutline{width, QColor(Qt::black)};
  return effects;
}

TextLayerFields Caption(const LayoutChoice& layout, const QString& size,
                        const StampEffects& effects) {
  TextLayerFields fields;
  fields.family = QStringLiteral("WenQuanYi Micro Hei");
  fields.text = QStringLiteral("水印 Mark");
  fields.colour = QStringLiteral("16777215");  // white
  fields.size = size;
  fields.layout = layout;
  // Pixels for a free layer, an offset from the anchor otherwise (percent when relative).
  fields.x = layout.relative ? QStringLiteral("4") : QStringLiteral("30");
  fields.y = layout.relative ? QStringLiteral("6") : QStringLiteral("40");
  fields.effects = effects;
  return fields;
}

// A row of the list rendered onto the photo as `render` renders it.
QImage Rendered(const QString& photo, const LayerRow& row) {
  const PreparedLayers layers(BuildPassInput(QString(), {row}, PreviewMode::kListOnly).layers);
  QImage canvas = MakeCanvas(DecodeImageFile(photo));
  layers.Draw(canvas);
  return canvas;
}

}  // namespace

class EditedLayerDrawingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(tmp_.isValid());
    photo_ = Photo(QStringLiteral("photo.png"), QSize(400, 300));
    small_photo_ = Photo(QStringLiteral("small.png"), QSize(100, 80));
  }

  // What the preview shows of the edited layer is what the list draws once it is added.
  void PreviewEqualsAddedRow_data() {
    QTest::addColumn<LayoutChoice>("layout");
    QTest::addColumn<StampEffects>("effects");
    StampEffects shadow = Outline(3);
    shadow.shadow = TextShadow{3, 4, 2, QColor(0, 0, 0, 160)};
    StampEffects box;
    box.box = BackgroundBox{5, 3, QColor(0, 0, 128, 200)};
    StampEffects turned = Outline(2);
    turned.angle = 30;
    StampEffects tiled;
    tiled.tiling = StampTiling{StampTiling::Pattern::kDiagonal, 10, 8, 15};
    const QList<std::pair<const char*, StampEffects>> effects = {{"outline", Outline(3)},
                                                                 {"outline and shadow", shadow},
                                                                 {"box", box},
                                                                 {"turned", turned},
                                                                 {"tiled", tiled}};
    for (const bool relative : {false, true}) {
      for (int anchor = kFreeAnchor; anchor <= kLastAnchor; ++anchor) {
        for (const auto& [name, effect] : effects) {
          QTest::addRow("%s, anchor %d, %s", relative ? "%" : "px", anchor, name)
              << LayoutChoice{static_cast<Anchor>(anchor), relative} << effect;
        }
      }
    }
  }
  void PreviewEqualsAddedRow() {
    QFETCH(LayoutChoice, layout);
    QFETCH(StampEffects, effects);
    // The size box holds pixels, or a percentage of the shorter side (10% of 300: 30 px).
    const TextLayerFields fields =
        Caption(layout, layout.relative ? QStringLiteral("10") : QStringLiteral("30"), effects);
    const QImage preview =
        RunCompositingPass(BuildPassInput(photo_, {}, PreviewMode::kText, fields));
    const QImage added = Rendered(photo_, AddedTextRow(fields, QSize(400, 300)));
    QVERIFY(!preview.isNull());
    QVERIFY(!SamePixels(preview, MakeCanvas(DecodeImageFile(photo_))));
    QVERIFY2(SamePixels(preview, added),
             qPrintable(QStringLiteral("differ by up to %1").arg(MaxDifference(preview, added))));
  }

  // A row made on a large photo and drawn on a small one: its outline shrinks with it, but stays
  // a pixel wide rather than fading away (3 and 8 both come to less than a pixel here).
  void OutlineStaysAPixelOnASmallPhoto() {
    const LayoutChoice relative{Anchor::kCentre, true};
    const QSize large(1000, 800);
    const QImage none =
        Rendered(small_photo_, AddedTextRow(Caption(relative, QStringLiteral("10"), {}), large));
    const QImage thin = Rendered(
        small_photo_, AddedTextRow(Caption(relative, QStringLiteral("10"), Outline(3)), large));
    const QImage wider = Rendered(
        small_photo_, AddedTextRow(Caption(relative, QStringLiteral("10"), Outline(8)), large));
    QVERIFY(!SamePixels(thin, none));
    QVERIFY(SamePixels(thin, wider));
  }

 private:
  QString Photo(const QString& name, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 110));
    const QString path = tmp_.filePath(name);
    image.save(path);
    return path;
  }

  QTemporaryDir tmp_;
  QString photo_;
  QString small_photo_;
};

QTEST_MAIN(EditedLayerDrawingTest)
#include "edited_layer_drawing_test.moc"
