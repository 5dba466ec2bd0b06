// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/compositing_pass.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <atomic>

#include "document/build_pass_input.h"
#include "document/layer_editing.h"
#include "document/layer_table.h"
#include "engine/image_codec.h"
#include "engine/prepared_layers.h"
#include "engine/stamping.h"
#include "test_images.h"

namespace {

// Checks a pass that draws a table of text and picture layers, plus an optional layer being
// edited, onto a main image. Tests fill a LayerTable, BuildPassInput turns its rows, the preview
// mode and the edited fields into a PassInput, and RunCompositingPass returns the image or null;
// the random placement test builds its PassInput by hand. Results are judged against chained
// stamping calls, by the bounding box of what is no longer white, or by the progress reported. The
// image files come from initTestCase, which must run before any test or data function uses their
// paths.
const QString kFamily = QStringLiteral("WenQuanYi Micro Hei");

// With with_alpha the left quarter is translucent and gets more opaque downwards: at 40 x 30,
// columns 0 to 9 run from alpha 40 to 69. The remaining columns stay opaque, so both blending and
// plain covering are exercised.
QImage Gradient(int width, int height, bool with_alpha) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int alpha = with_alpha && x < width / 4 ? 40 + y : 255;
      image.setPixel(x, y, qRgba(x % 256, (2 * y) % 256, 200, alpha));
    }
  }
  return image;
}

// The alpha byte is compared too, so a white pixel that is not fully opaque also counts as drawn.
bool IsNotWhite(QRgb p) { return p != qRgb(255, 255, 255); }

using Positions = QList<QPair<int, int>>;

}  // namespace

class CompositingPassTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this slot before the others and their data functions, which is why the data rows
  // may use these paths.
  void initTestCase() {
    QVERIFY(tmp_.isValid());
    overlay_path_ = Write(QStringLiteral("水印.png"), Encode(Gradient(40, 30, true)));
    bar_path_ = Write(QStringLiteral("bar.png"), Encode(SolidImage(40, 10, Qt::green)));
    white_path_ = Write(QStringLiteral("white.png"), Encode(SolidImage(120, 80, Qt::white)));
    // Nothing is ever written under this name; tests use it for a file that cannot be opened.
    missing_path_ = tmp_.filePath(QStringLiteral("missing.png"));
  }

  // The pass draws what chaining TxtToPic and PicToPic over the same rows gives.
  void MatchesChainedStamping_data() {
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<PreviewMode>("mode");
    QTest::newRow("jpg, text edited")
        << Encode(Gradient(160, 100, false).convertToFormat(QImage::Format_RGB32), "jpg", 85)
        << PreviewMode::kText;
    QTest::newRow("png with alpha, picture edited")
        << Encode(Gradient(160, 100, true)) << PreviewMode::kPicture;
    QTest::newRow("png, nothing edited")
        << Encode(Gradient(160, 100, false)) << PreviewMode::kListOnly;
  }
  void MatchesChainedStamping() {
    QFETCH(QByteArray, main);
    QFETCH(PreviewMode, mode);
    // Each data row overwrites the same file, and the name has no suffix, so the format has to be
    // found from the content.
    const QString main_path = Write(QStringLiteral("main"), main);

    LayerTable table;
    TextLayerFields text;
    text.x = QStringLiteral("5");
    text.y = QStringLiteral("4");
    text.size = QStringLiteral("22");
    text.colour = QStringLiteral("255");
    // These are list positions, not the values that reach the drawing: mode index 2 has to come
    // out as the hint 4 in the first TxtToPic call below.
    text.style_index = 1;
    text.mode_index = 2;
    text.family = kFamily;
    text.text = QStringLiteral("第一 layer");
    AddTextLayer(table, text);  // row 0: bold, hint 4

    PictureLayerFields picture;
    picture.x = QStringLiteral("60");
    picture.y = QStringLiteral("10");
    picture.path = overlay_path_;
    picture.zoom = QStringLiteral("50");
    AddPictureLayer(table, picture);  // row 1

    // The struct is reused, so whatever is not assigned again keeps its value from row 0, such as
    // style index 1. The negative x starts the text left of the image's edge.
    text.x = QStringLiteral("-3");
    text.y = QStringLiteral("40");
    text.size = QStringLiteral("18");
    text.colour = QStringLiteral("16711680");
    text.family = QStringLiteral("微软雅黑");
    text.text = QStringLiteral("two\nlines");
    text.opacity = QStringLiteral("180");
    AddTextLayer(table, text);
    // The cells are overwritten after adding because this text cannot come from an index: style
    // "7" must still draw with style 1, as the chained call for this row expects.
    table.SetCellText(2, kStyleColumn, QStringLiteral("7"));    // keeps bold
    table.SetCellText(2, kModeColumn, QStringLiteral("Null"));  // index 0: hint -1

    picture.x = QStringLiteral("100");
    picture.y = QStringLiteral("50");
    picture.zoom = QStringLiteral("100");
    picture.rotation = QStringLiteral("90");
    AddPictureLayer(table, picture);  // row 3: drawn unturned

    // The fields are still those of row 2, so once the kind is changed, cell 9 offers "two\nlines"
    // as a file name.
    AddTextLayer(table, text);
    table.SetCellText(4, kKindColumn, QStringLiteral("txt"));  // a picture from cell 9: none

    // Zoom 100 and rotation 90 carry over from row 3; only the position changes.
    picture.x = QStringLiteral("0");
    picture.y = QStringLiteral("70");
    AddPictureLayer(table, picture);  // row 5: the same file again

    TextLayerFields edited_text;
    edited_text.x = QStringLiteral("120");
    edited_text.y = QStringLiteral("5");
    edited_text.size = QStringLiteral("16");
    edited_text.colour = QStringLiteral("255");
    // No style is chosen here, yet the chained call for the edited text passes style 1.
    edited_text.style_index = -1;  // keeps bold
    edited_text.mode_index = 5;    // hint 2
    edited_text.family = kFamily;
    edited_text.text = QStringLiteral("edited");
    edited_text.opacity = QStringLiteral("128");
    PictureLayerFields edited_picture;
    edited_picture.x = QStringLiteral("110");
    edited_picture.y = QStringLiteral("-5");
    edited_picture.zoom = QStringLiteral("70");
    edited_picture.path = overlay_path_;

    const QByteArray overlay = ReadFileBytes(overlay_path_);
    // Each call takes the encoded image the previous one returned, so the calls must follow the
    // row order: later layers cover earlier ones.
    QByteArray chained = main;
    chained = TxtToPic(chained, kFamily, 22, 255, 1, 255, 4, QStringLiteral("第一 layer"), 5, 4);
    chained = PicToPic(chained, overlay, 0, 60, 10, 50, 1, 0);
    chained = TxtToPic(chained, QStringLiteral("微软雅黑"), 18, 16711680, 1, 180, -1,
                       QStringLiteral("two\nlines"), -3, 40);
    chained = PicToPic(chained, overlay, 0, 100, 50, 100, 1, 0);
    // Row 4 as a picture: the file is not there, so the overlay bytes are empty, and the position
    // is still the text's -3, 40.
    chained = PicToPic(chained, ReadFileBytes(QStringLiteral("two\nlines")), 0, -3, 40, 0, 1, 0);
    chained = PicToPic(chained, overlay, 0, 0, 70, 100, 1, 0);
    // The edited layer comes last, on top of all rows; kListOnly adds none, although both edited
    // structs are passed to BuildPassInput in every mode.
    if (mode == PreviewMode::kText) {
      chained = TxtToPic(chained, kFamily, 16, 255, 1, 128, 2, QStringLiteral("edited"), 120, 5);
    } else if (mode == PreviewMode::kPicture) {
      chained = PicToPic(chained, overlay, 0, 110, -5, 70, 1, 0);
    }

    const QImage result = RunCompositingPass(
        BuildPassInput(main_path, table.Rows(), mode, edited_text, edited_picture));
    QVERIFY(!result.isNull());
    // Without this check, the comparison below would also hold if neither side drew anything.
    QVERIFY(!SamePixels(result, DecodeImageBytes(main)));
    QVERIFY(SamePixels(result, DecodeImageBytes(chained)));
  }

  void ProgressCountsRowsAndEditedLayer_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<Positions>("expected");
    // The maximum is the number of rows plus one for the edited layer, and positions start at 1:
    // three rows give 1 to 4 of 4, an empty table 1 of 1.
    QTest::newRow("empty table") << 0 << Positions{{1, 1}};
    QTest::newRow("three rows") << 3 << Positions{{1, 4}, {2, 4}, {3, 4}, {4, 4}};
  }
  void ProgressCountsRowsAndEditedLayer() {
    QFETCH(int, rows);
    QFETCH(Positions, expected);
    LayerTable table;
    for (int i = 0; i < rows; ++i) AddPictureLayer(table, {});
    Positions reported;
    const QImage result =
        RunCompositingPass(BuildPassInput(white_path_, table.Rows(), PreviewMode::kPicture),
                           [&reported](int position, int maximum) {
                             reported.append({position, maximum});
                           });
    QVERIFY(!result.isNull());
    QCOMPARE(reported, expected);
  }

  void StopFlagGivesNull() {
    LayerTable table;
    for (int i = 0; i < 3; ++i) AddTextLayer(table, {});
    const PassInput input = BuildPassInput(white_path_, table.Rows(), PreviewMode::kText);

    // Set before the pass starts: the main image is not even decoded.
    const std::atomic<bool> stopped{true};
    QVERIFY(RunCompositingPass(input, {}, &stopped).isNull());
    int canvases = 0;
    // Counts how often the pass asks for its canvas: not once when already stopped, exactly once
    // in a full run.
    const auto counting = [&](const QString& path) {
      ++canvases;
      return MakeCanvas(DecodeImageFile(path));
    };
    QVERIFY(RunCompositingPassWith(input, counting, {}, &stopped).isNull());
    QCOMPARE(canvases, 0);
    QVERIFY(!RunCompositingPassWith(input, counting).isNull());
    QCOMPARE(canvases, 1);

    // Set while the pass runs: it stops at the next layer.
    std::atomic<bool> stop{false};
    // Three rows and the edited layer would report up to 4. The flag is raised inside the first
    // report, so a last position of 1 proves that no further layer was begun.
    int last = 0;
    const QImage result = RunCompositingPass(
        input,
        [&](int position, int) {
          last = position;
          stop = true;
        },
        &stop);
    QVERIFY(result.isNull());
    QCOMPARE(last, 1);
  }

  void MissingMainImageGivesNull_data() {
    QTest::addColumn<QString>("main_path");
    QTest::newRow("missing file") << missing_path_;
    QTest::newRow("empty path") << QString();
    QTest::newRow("not an image") << Write(QStringLiteral("notes.txt"), "not an image");
  }
  // The row and the edited picture both name a good file, so a null result can only be due to the
  // main image.
  void MissingMainImageGivesNull() {
    QFETCH(QString, main_path);
    LayerTable table;
    AddTextLayer(table, {});
    PictureLayerFields picture;
    picture.path = overlay_path_;
    AddPictureLayer(table, picture);
    QVERIFY(RunCompositingPass(
                BuildPassInput(main_path, table.Rows(), PreviewMode::kPicture, {}, picture))
                .isNull());
  }

  // A lower-case "txt" row is a picture row: its cell 9 names the file, cell 11 the zoom.
  void LowerCaseTxtRowIsAPicture_data() {
    QTest::addColumn<bool>("file_exists");
    QTest::newRow("cell 9 names a picture") << true;
    QTest::newRow("cell 9 names no file") << false;
  }
  void LowerCaseTxtRowIsAPicture() {
    QFETCH(bool, file_exists);
    LayerTable table;
    TextLayerFields text;
    text.x = QStringLiteral("3");
    text.y = QStringLiteral("4");
    text.family = kFamily;
    text.size = QStringLiteral("30");
    // With the bar's path the row must draw the 40 x 10 bar at 3, 4. With "Hello" it must draw
    // nothing, neither a picture nor the word as text, so the box is empty.
    text.text = file_exists ? bar_path_ : QStringLiteral("Hello");
    AddTextLayer(table, text);
    table.SetCellText(0, kKindColumn, QStringLiteral("txt"));
    table.SetCellText(0, kZoomColumn, QStringLiteral("100"));
    const QImage result =
        RunCompositingPass(BuildPassInput(white_path_, table.Rows(), PreviewMode::kListOnly));
    QCOMPARE(BoundingBox(result, IsNotWhite), file_exists ? QRect(3, 4, 40, 10) : QRect());
  }

  // A quarter turn would make the bar 10 x 40; the expected box keeps it 40 x 10.
  void PictureRowIsDrawnUnturned() {
    LayerTable table;
    PictureLayerFields picture;
    picture.x = QStringLiteral("7");
    picture.y = QStringLiteral("8");
    picture.path = bar_path_;
    picture.rotation = QStringLiteral("90");
    AddPictureLayer(table, picture);
    const QImage result =
        RunCompositingPass(BuildPassInput(white_path_, table.Rows(), PreviewMode::kListOnly));
    QCOMPARE(BoundingBox(result, IsNotWhite), QRect(7, 8, 40, 10));
  }

  // A missing edited picture is no reason to fail: the pass still returns an image, with the
  // listed bar in its place.
  void EditedPictureNamingNoFileShowsListedLayers() {
    LayerTable table;
    PictureLayerFields picture;
    picture.x = QStringLiteral("50");
    picture.y = QStringLiteral("60");
    picture.path = bar_path_;
    AddPictureLayer(table, picture);
    PictureLayerFields edited;
    edited.path = missing_path_;
    const QImage result = RunCompositingPass(
        BuildPassInput(white_path_, table.Rows(), PreviewMode::kPicture, {}, edited));
    QCOMPARE(BoundingBox(result, IsNotWhite), QRect(50, 60, 40, 10));
  }

  // Random placements repeat with a seed and differ without one; the pictures are prepared on the
  // pool given, or on the calling thread while that pool is busy.
  void RandomPlacementFollowsTheSeed() {
    PassLayer bar;
    bar.kind = PassLayer::Kind::kPicture;
    bar.picture_path = bar_path_;
    bar.picture = PictureStamp{kRandomPlacement, 0, 0, 100, 4, 0};
    // Two identical layers and no edited one, so the seed alone decides where the bars land.
    const PassInput input{white_path_, {bar, bar}, std::nullopt};
    const auto seeded = [&input](quint32 seed) {
      PassOptions options;
      options.random_seed = seed;
      return RunCompositingPass(input, {}, nullptr, nullptr, options);
    };
    const QImage first = seeded(7);
    // Equal seeds would match trivially if no bar were drawn, so the result must first differ from
    // the plain white image.
    QVERIFY(!SamePixels(first, DecodeImageBytes(ReadFileBytes(white_path_))));
    QVERIFY(SamePixels(seeded(7), first));
    // A batch seeded alike places them so on its photo keyed 0, and elsewhere on one keyed 1.
    PrepareOptions prepare;
    prepare.random_seed = 7;
    const PreparedLayers batch(input.layers, prepare);
    // The layers are prepared once and drawn on a fresh canvas for each key; only key 0 may repeat
    // the single pass's placement.
    for (const quint64 key : {0, 1}) {
      QImage canvas = MakeCanvas(DecodeImageFile(white_path_));
      batch.Draw(canvas, TemplatePhoto{{}, 0, key});
      QCOMPARE(SamePixels(canvas, first), key == 0);
    }

    bool differs = false;
    // An unseeded run may hit the same places by chance, so up to 20 are tried and the first that
    // differs ends the loop.
    for (int i = 0; i < 20 && !differs; ++i)
      differs = !SamePixels(RunCompositingPass(input), first);
    QVERIFY(differs);

    QThreadPool busy;
    busy.setMaxThreadCount(1);
    QSemaphore release;
    // The semaphore starts with no permits, so this task holds the pool's only thread until
    // release. A pass that waited for the pool would never return, because the permit is given
    // only afterwards.
    busy.start([&release] { release.acquire(); });
    PassOptions options;
    options.pool = &busy;
    options.random_seed = 7;
    QVERIFY(SamePixels(RunCompositingPass(input, {}, nullptr, nullptr, options), first));
    // The pool's destructor waits for its task, so the permit must be given before leaving the
    // scope.
    release.release();
  }

 private:
  // A name used before is written again, so tests that share one must not count on its earlier
  // content.
  QString Write(const QString& name, const QByteArray& bytes) {
    return WriteFile(tmp_.filePath(name), bytes);
  }

  // The folder and its files are removed when the test object is destroyed, so the paths below
  // hold for the whole run.
  QTemporaryDir tmp_;
  QString overlay_path_;
  QString bar_path_;
  QString white_path_;
  QString missing_path_;
};

// Drawing text needs fonts, hence an application object with GUI support rather than the guiless
// main.
QTEST_MAIN(CompositingPassTest)
#include "compositing_pass_test.moc"
