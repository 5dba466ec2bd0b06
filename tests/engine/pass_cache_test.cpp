// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/pass_cache.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "document/build_pass_input.h"
#include "document/layer_editing.h"
#include "engine/compositing_pass.h"
#include "engine/main_image_cache.h"
#include "test_images.h"

// Checks that a PassCache carried from one compositing pass to the next never changes the picture.
// The main test changes one thing at a time, runs the pass both with the cache and without it, and
// compares the two images. The other tests look at what the cache holds, through its byte count,
// after the main image disappears and when a picture is too large to keep.
class PassCacheTest : public QObject {
  Q_OBJECT

 private slots:
  // Each pass through the cache gives exactly what a fresh pass gives, whatever changed
  // between them: the edited layer, a listed picture's file, the main image, a picture's file
  // gone.
  void CachedPassesDrawAsFreshOnes() {
    QTemporaryDir dir;
    const QString main =
        WriteFile(dir.filePath("main.png"), Encode(SolidImage(160, 100, Qt::white)));
    const QString logo = WriteFile(dir.filePath("logo.png"), Encode(SolidImage(30, 20, Qt::red)));
    QVector<LayerRow> rows;
    TextLayerFields text;
    text.family = QStringLiteral("WenQuanYi Micro Hei");
    text.size = QStringLiteral("20");
    text.text = QStringLiteral("列表");
    rows.append(TextLayerRow(text));
    PictureLayerFields picture;
    picture.path = logo;
    picture.x = QStringLiteral("100");
    picture.y = QStringLiteral("50");
    picture.zoom = QStringLiteral("50");
    rows.append(PictureLayerRow(picture));
    picture.zoom = QStringLiteral("100");  // the same file at a second zoom
    picture.x = QStringLiteral("5");
    rows.append(PictureLayerRow(picture));
    // Starts as a copy of the listed text, so the edited layer differs from its row only in the
    // fields set from here on.
    TextLayerFields edited = text;
    edited.text = QStringLiteral("编辑");

    MainImageCache main_images;
    const CanvasSource source = [&](const QString& path) { return main_images.TakeCanvas(path); };
    PassCache cache;
    // Captures by reference and builds a new input on every call, so each step sees the current
    // rows, edited fields and files. The one cache lives through all steps, which lets a stale
    // entry from an earlier step show up in a later one.
    const auto pass_matches = [&](const char* step) {
      const PassInput input = BuildPassInput(main, rows, PreviewMode::kText, edited);
      const QImage cached = RunCompositingPassWith(input, source, {}, nullptr, &cache);
      // Receives only the input, so nothing held by the cache or by main_images can reach the
      // reference image.
      const QImage fresh = RunCompositingPass(input);
      // Two null images compare equal, so without this check a step where both passes failed would
      // count as a match.
      QVERIFY2(!fresh.isNull(), step);
      QVERIFY2(cached == fresh, step);
      // The budget, and the idle buffer of the edited layer's copies.
      QVERIFY2(cache.Bytes() <= (PassCache::kBudgetFactor + 1) * double(fresh.sizeInBytes()), step);
    };
    pass_matches("first");
    // Shows that the first pass left something to reuse. A cache that kept nothing would also pass
    // every comparison.
    QVERIFY(!cache.ListedCanvas(BuildPassInput(main, rows, PreviewMode::kText, edited)).isNull());
    edited.x = QStringLiteral("40");
    edited.colour = QStringLiteral("255");
    pass_matches("edited text changed");
    // Same path, new content: two rows read this file, and both size and colour change, so an old
    // copy of either would show.
    WriteFile(logo, Encode(SolidImage(36, 24, Qt::blue)));
    pass_matches("picture file changed");
    WriteFile(main, Encode(SolidImage(150, 90, Qt::yellow)));
    pass_matches("main image changed");
    QVERIFY(QFile::remove(logo));
    pass_matches("picture file gone");
    rows.removeLast();
    pass_matches("row removed");
  }

  void MainImageGoneGivesNullAndKeepsNothing() {
    QTemporaryDir dir;
    const QString main = WriteFile(dir.filePath("main.png"), Encode(SolidImage(60, 40, Qt::white)));
    MainImageCache main_images;
    const CanvasSource source = [&](const QString& path) { return main_images.TakeCanvas(path); };
    PassCache cache;
    const PassInput input = BuildPassInput(main, {}, PreviewMode::kText);
    QVERIFY(!RunCompositingPassWith(input, source, {}, nullptr, &cache).isNull());
    // Makes the zero below meaningful: the cache did hold bytes before the main image went.
    QVERIFY(cache.Bytes() > 0);
    QVERIFY(QFile::remove(main));
    QVERIFY(RunCompositingPassWith(input, source, {}, nullptr, &cache).isNull());
    QCOMPARE(cache.Bytes(), 0);
  }

  // Pictures larger than the budget left beside the listed layers are drawn but not kept.
  void StaysWithinItsBudget() {
    QTemporaryDir dir;
    const QString main = WriteFile(dir.filePath("main.png"), Encode(SolidImage(50, 50, Qt::white)));
    // At four bytes a pixel this takes 640,000 bytes, 64 times the 10,000 of the 50 x 50 canvas.
    const QString big = WriteFile(dir.filePath("big.png"), Encode(SolidImage(400, 400, Qt::red)));
    PassCache cache;
    const QImage canvas = SolidImage(50, 50, Qt::white, QImage::Format_ARGB32_Premultiplied);
    // The listed canvas goes in first, since the picture may only use what it leaves of the
    // budget.
    cache.KeepListed(BuildPassInput(main, {}, PreviewMode::kListOnly), canvas);
    PassLayer picture;
    picture.kind = PassLayer::Kind::kPicture;
    picture.picture_path = big;
    picture.picture.zoom = 100;
    QVERIFY(!cache.PictureSourceOf(picture).isNull());
    // Exactly the canvas's 10,000 bytes: the picture was handed out above without being counted or
    // kept.
    QCOMPARE(cache.Bytes(), canvas.sizeInBytes());
  }
};

QTEST_MAIN(PassCacheTest)
#include "pass_cache_test.moc"
