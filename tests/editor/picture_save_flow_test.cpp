// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Saving the picture from the window: formats, metadata, the background save, questions and
// failures.
#include "editor/picture_save_flow.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProgressBar>
#include <QTest>
#include <cstring>
#include <exiv2/exiv2.hpp>

#include "../app/cli_fixtures.h"
#include "editor/image_open_dialog.h"
#include "editor/preview_canvas.h"
#include "engine/jpeg_coefficients.h"
#include "jpeg_fixture.h"
#include "offscreen_screen.h"
#include "window_harness.h"

// Drives picture saving from the outside: a test fills the window's controls, queues the answers
// the dialogs will give, clicks the save button, then inspects the file on disk together with the
// recorded messages, questions and file requests. Tests share no state, since each builds its own
// Harness. Order matters: answers go in before the click that consumes them, and FinishSave comes
// before reading the result, because writing continues after the click returns. Slots ending in
// _data supply the rows with which Qt Test repeats the slot of the same name.
class PictureSaveFlowTest : public QObject {
  Q_OBJECT

 private slots:
  void SavesTheFullPictureInTheChosenFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "out.png" << QByteArray("png");
    QTest::newRow("jpg") << "out.jpg" << QByteArray("jpeg");
    // Two things are covered here: the suffix is matched without regard to case, and the "JPEG"
    // spelling selects the same format as "jpg".
    QTest::newRow("JPEG upper case") << "out.JPEG" << QByteArray("jpeg");
    QTest::newRow("bmp") << "out.bmp" << QByteArray("bmp");
    QTest::newRow("webp") << "out.webp" << QByteArray("webp");
    QTest::newRow("tif") << "out.tif" << QByteArray("tiff");
    // A name without a suffix falls back to PNG, and the success message must still name the path
    // exactly as chosen, with nothing appended.
    QTest::newRow("no extension: png") << "out" << QByteArray("png");
  }

  void SavesTheFullPictureInTheChosenFormat() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    Harness h;
    QImage main(2000, 1000, QImage::Format_RGB32);  // wider than the canvas: shown shrunk
    main.fill(Qt::white);
    // One black pixel in the far corner shows that the whole picture was written: a copy taken
    // from the shrunk canvas would have another size and blend this pixel into its white
    // neighbours.
    main.setPixelColor(1999, 999, Qt::black);
    const QString main_path = h.Path(QStringLiteral("photo.png"));
    main.save(main_path);
    h.Edit(QStringLiteral("导入主路径"))->setText(main_path);
    const QString target = h.Path(name);
    h.chooser.answers = {target};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();

    const FileDialogRequest request = h.chooser.requests.last();
    QCOMPARE(request.kind, FileDialogRequest::Kind::kSave);
    // The proposed name is derived from the main image: "photo.png" becomes "photo_stamped.png" in
    // the same folder, so accepting the proposal does not replace the original.
    QCOMPARE(request.file_name, h.Path(QStringLiteral("photo_stamped.png")));
    QCOMPARE(request.title, QString());
    QCOMPARE(request.filter, SavePictureFilter());
    QImageReader reader(target);
    // The reader recognises the format from the file's data, so PNG data written under a ".jpg"
    // name would fail here.
    QCOMPARE(reader.format(), format);
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(2000, 1000));
    // JPEG and WebP may alter pixels, so exact black (0) and white (255) are not demanded: below
    // 64 and above 192 leave room for coding loss while still telling the two apart.
    QVERIFY(qGray(saved.pixel(1999, 999)) < 64);
    QVERIFY(qGray(saved.pixel(0, 0)) > 192);
    // Comparing the whole list checks the title and the text, and also that the save reported
    // exactly once.
    QCOMPARE(h.messages.messages,
             (QVector<RecordedMessage>{{QStringLiteral("图片已保存：") + target, "成功"}}));
    QVERIFY(h.messages.questions.isEmpty());
  }

  // The saved picture keeps the main image's colour profile, EXIF and XMP.
  void SaveKeepsTheMainImagesProfileAndMetadata() {
    Harness h;
    QImage main(64, 48, QImage::Format_RGB32);
    main.fill(qRgb(90, 160, 210));
    main.setColorSpace(QColorSpace::DisplayP3);
    const QString main_path = h.Path(QStringLiteral("phone.jpg"));
    // Qt writes the pixels and the colour profile first. Exiv2 then adds to the finished file, as
    // saving the image again afterwards would write a new file without the added tags.
    QVERIFY(main.save(main_path, "jpeg", 95));
    {
      auto image = Exiv2::ImageFactory::open(QFile::encodeName(main_path).toStdString());
      image->readMetadata();
      image->exifData()["Exif.Image.Make"] = "ImarokTestCam";
      image->xmpData()["Xmp.dc.rights"] = "(c) Imarok";
      image->writeMetadata();
    }
    h.Edit(QStringLiteral("导入主路径"))->setText(main_path);
    // A JPEG source and a PNG target mean the profile and metadata have to be carried from one
    // container to another, so copying JPEG segments would not be enough.
    const QString target = h.Path(QStringLiteral("saved.png"));
    h.chooser.answers = {target};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();

    QCOMPARE(QImage(target).colorSpace(), QColorSpace(QColorSpace::DisplayP3));
    auto saved = Exiv2::ImageFactory::open(QFile::encodeName(target).toStdString());
    saved->readMetadata();
    QCOMPARE(saved->exifData()["Exif.Image.Make"].toString(), std::string("ImarokTestCam"));
    // Exiv2 holds dc.rights as a language alternative, whose text form puts a language qualifier
    // before the value, hence a search instead of an equality test.
    QVERIFY(saved->xmpData()["Xmp.dc.rights"].toString().find("(c) Imarok") != std::string::npos);
  }

  // The save draws the list onto the main image shown now, at full size, exactly as the command
  // line renders it, whatever the canvas shows: here the list was made on photo A and photo B
  // was opened after it, with no preview asked for.
  void SaveDrawsTheListAsRenderDoes() {
    Harness h;
    QImage photo_a(300, 200, QImage::Format_RGB32);
    photo_a.fill(qRgb(30, 90, 160));
    photo_a.save(h.Path(QStringLiteral("a.png")));
    QImage photo_b(640, 420, QImage::Format_RGB32);
    // The gradient gives neighbouring pixels different colours, so a shifted or rescaled
    // background would break the comparison below. Values wrap at 256: the pixel at x = 300, y =
    // 10 is (44, 10, 90).
    for (int y = 0; y < photo_b.height(); ++y) {
      for (int x = 0; x < photo_b.width(); ++x) photo_b.setPixel(x, y, qRgb(x % 256, y % 256, 90));
    }
    const QString b_path = h.Path(QStringLiteral("b.png"));
    photo_b.save(b_path);
    h.Edit(QStringLiteral("导入主路径"))->setText(h.Path(QStringLiteral("a.png")));
    h.Edit(QStringLiteral("字体选择"))->setText(QStringLiteral("WenQuanYi Micro Hei"));
    h.Edit(QStringLiteral("字体大小"))->setText(QStringLiteral("30"));
    h.Edit(QStringLiteral("字体颜色"))->setText(QStringLiteral("255"));
    h.Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("Sale 半价"));
    h.Edit(QStringLiteral("px"))->setText(QStringLiteral("20"));
    h.Edit(QStringLiteral("py"))->setText(QStringLiteral("150"));
    h.Click(QStringLiteral("文字添加至列表"));
    h.Edit(QStringLiteral("导入路径"))
        ->setText(WriteImage(h.Path(QStringLiteral("logo.png")), QSize(40, 30), Qt::red));
    // The 40 × 30 logo at 250, 10 covers x 250 to 289 and y 10 to 39, which lies inside both the
    // 300 × 200 photo A and the 640 × 420 photo B.
    h.Edit(QStringLiteral("px1"))->setText(QStringLiteral("250"));
    h.Edit(QStringLiteral("py1"))->setText(QStringLiteral("10"));
    h.Click(QStringLiteral("图片添加至列表"));
    QCOMPARE(h.Table()->rowCount(), 2);
    // Previews of photo A have to end before B is opened, so that work still running at the save
    // can only come from B.
    QTRY_VERIFY(h.PreviewsIdle());
    h.Edit(QStringLiteral("导入主路径"))->setText(b_path);
    const QString saved = h.Path(QStringLiteral("saved.png"));
    h.chooser.answers = {saved};
    h.Click(QStringLiteral("另存为按钮"));  // at once: a preview of B may still be running
    h.FinishSave();
    QCOMPARE(h.messages.messages.last().title, QStringLiteral("成功"));

    // The command line gets its layers from the window's own JSON export, so both renderings start
    // from the same list and the comparison also depends on the export being complete.
    h.Click(QStringLiteral("导出为json"));
    const QString layers = h.Path(QStringLiteral("layers.json"));
    QVERIFY(WriteFile(layers, h.clipboard.Text().toUtf8()));
    const QString rendered = h.Path(QStringLiteral("rendered.png"));
    const CommandRun run =
        Run({"render", "--layers", layers, b_path, "-o", rendered, "--format", "png"});
    QCOMPARE(run.status, 0);
    const QImage expected(rendered);
    QCOMPARE(expected.size(), QSize(640, 420));
    QVERIFY(RedPixels(expected) > 0);
    // QImage counts images of different pixel formats as unequal, so both are brought to ARGB32
    // and only the pixels decide.
    QCOMPARE(QImage(saved).convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
    // The saved copy carries the list's stamp record: a batch of the same list skips it.
    const CommandRun again =
        Run({"render", "--layers", layers, saved, "-o", h.Path(QStringLiteral("twice.png"))});
    // Skipping a picture that is already stamped counts as success: the status stays 0, the reason
    // goes to the error output, and the requested output file is not created.
    QCOMPARE(again.status, 0);
    QVERIFY2(again.err.contains(QStringLiteral("already stamped with this list")),
             qPrintable(again.err));
    QVERIFY(!QFile::exists(h.Path(QStringLiteral("twice.png"))));
    // Once B is shown, the canvas previews the list on it by itself.
    QTRY_VERIFY(RedPixels(h.Canvas()->Picture()) > 0);
  }

  // A JPEG saved from a JPEG keeps its comment and maker's segment byte for byte, its 144 dpi
  // and its 4:2:2 sampling, as `render` keeps them, and its coding outside the marks; the MPF
  // index is left out.
  void SaveKeepsTheJpegParts() {
    Harness h;
    // The comment and the maker's segment that have to survive. The second holds zero bytes, so
    // its length of 8 is given explicitly; without it QByteArray would stop at the first zero and
    // keep only "META".
    const QVector<JpegMarkerSegment> kept = {
        {0xFE, QByteArray("Lovely smoke effect here")},
        {0xE3, QByteArray("META\0\0\x01\x02", 8)},
    };
    JpegFixture fixture;
    fixture.width = 160;
    fixture.height = 100;
    // Luma sampled 2x1 against chroma at 1x1 is 4:2:2, which a JPEG encoder left at the common
    // 4:2:0 default would not reproduce.
    fixture.luma_h = 2;
    fixture.luma_v = 1;
    fixture.density_unit = 1;
    fixture.x_density = fixture.y_density = 144;
    // The MPF segment sits between the two kept ones, so dropping it must not disturb its
    // neighbours on either side.
    fixture.segments = {kept[0], {0xE2, QByteArray("MPF\0MM\0*\0\0\0\x08", 12)}, kept[1]};
    const QString photo = h.Path(QStringLiteral("photo.jpg"));
    QVERIFY(WriteFile(photo, MakeJpeg(fixture)));
    h.Edit(QStringLiteral("导入主路径"))->setText(photo);
    h.Edit(QStringLiteral("导入路径"))
        ->setText(WriteImage(h.Path(QStringLiteral("logo.png")), QSize(20, 20), Qt::red));
    h.Edit(QStringLiteral("px1"))->setText(QStringLiteral("10"));
    h.Edit(QStringLiteral("py1"))->setText(QStringLiteral("10"));
    h.Click(QStringLiteral("图片添加至列表"));
    QCOMPARE(h.Table()->rowCount(), 1);
    const QString saved = h.Path(QStringLiteral("saved.jpg"));
    h.chooser.answers = {saved};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QCOMPARE(h.messages.messages.last().title, QStringLiteral("成功"));

    const QByteArray output = ReadFile(saved);
    // Equality with a list of one also rules out a duplicated segment, not just a missing one.
    QCOMPARE(SegmentsOf(output, 0xFE), kept.mid(0, 1));
    QCOMPARE(SegmentsOf(output, 0xE3), kept.mid(1, 1));
    // Other data, such as a colour profile, may also use the 0xE2 marker, so only segments
    // beginning with "MPF" are required to be absent.
    QVERIFY(SegmentsOf(output, 0xE2, QByteArray("MPF", 3)).isEmpty());
    // The density reads as unit, x and y; unit 1 means dots per inch.
    QCOMPARE(JfifDensity(output), QStringLiteral("1 144 144"));
    QCOMPARE(SamplingFactors(output), QStringLiteral("2x1 1x1 1x1"));
    QVERIFY(RedPixels(QImage::fromData(output)) > 0);
    // It keeps the photo's coding: far from the logo every block is the photo's own.
    const JpegCoefficientsRead before = JpegCoefficients::Read(ReadFile(photo));
    const JpegCoefficientsRead after = JpegCoefficients::Read(output);
    // A read may yield no coefficients, so both results are checked before they are dereferenced;
    // QVERIFY leaves the test when it fails.
    QVERIFY(before.coefficients && after.coefficients);
    for (int c = 0; c < 3; ++c) {
      const JpegComponentGrid& grid = before.coefficients->Grid(c);
      // The last block of each component is the one farthest from the logo, which covers 10 to 29
      // both ways. For luma, 160 × 100 pixels make 20 × 13 blocks, so the block at row 12, column
      // 19 starts at x 152, y 96.
      const int row = grid.blocks_down - 1;
      const int column = grid.blocks_across - 1;
      // All 64 coefficients must match exactly. Decoding and encoding the whole picture again
      // could change them even where nothing was drawn.
      QVERIFY(std::memcmp(after.coefficients->Block(c, row, column),
                          before.coefficients->Block(c, row, column), 64 * sizeof(short)) == 0);
    }
  }

  // The edited layer the canvas shows but the list lacks goes into a save only when asked for.
  void ShownEditedLayerGoesInOnlyWhenChosen_data() {
    // The value is the index of the button pressed: 0 with the layer, 1 without it, 2 cancel. An
    // empty value leaves the question to its default, which must be the same as 1.
    QTest::addColumn<std::optional<int>>("choice");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("red");
    QTest::newRow("default: without it") << std::optional<int>() << true << false;
    QTest::newRow("with it") << std::optional<int>(0) << true << true;
    QTest::newRow("without it") << std::optional<int>(1) << true << false;
    QTest::newRow("cancel") << std::optional<int>(2) << false << false;
  }

  void ShownEditedLayerGoesInOnlyWhenChosen() {
    QFETCH(std::optional<int>, choice);
    QFETCH(bool, written);
    QFETCH(bool, red);
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(100, 80)));
    h.Edit(QStringLiteral("导入路径"))
        ->setText(WriteImage(h.Path("r.png"), QSize(10, 10), Qt::red));
    h.Click(QStringLiteral("图片预览"));
    // The question depends on the edited layer being on the canvas, so the save has to wait until
    // the preview has arrived.
    QTRY_COMPARE(h.Canvas()->Picture().pixelColor(5, 5), QColor(Qt::red));
    h.messages.choice = choice;
    const QString target = h.Path(QStringLiteral("out.png"));
    h.chooser.answers = {target};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QCOMPARE(h.messages.questions.size(), 1);
    QCOMPARE(h.messages.choice_answers.front().size(), 3);
    QCOMPARE(QFile::exists(target), written);
    // Cancelling ends the save before the file dialog opens, which shows that the layer question
    // comes first; the queued file name then stays unused.
    QCOMPARE(h.chooser.requests.size(), written ? 1 : 0);
    if (written)
      QCOMPARE(QImage(target).pixelColor(5, 5), red ? QColor(Qt::red) : QColor(Qt::white));
  }

  // Nothing to ask when the edited layer is not shown: the list alone is saved.
  void SaveAsksNothingWithoutAShownEditedLayer() {
    // The preview button is not clicked here, so no edited layer has been put on the canvas.
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(100, 80)));
    h.chooser.answers = {h.Path(QStringLiteral("out.png"))};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QVERIFY(h.messages.questions.isEmpty());
    QCOMPARE(h.messages.messages.last().title, QStringLiteral("成功"));
  }

  // A name whose format is not written is refused: no PNG data under a ".heif" name.
  void SaveRefusesANameOfAFormatNotWritten_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("heif") << "out.heif";
    QTest::newRow("HEIC") << "out.HEIC";
    QTest::newRow("gif") << "out.gif";
    QTest::newRow("txt") << "out.txt";
  }

  void SaveRefusesANameOfAFormatNotWritten() {
    QFETCH(QString, name);
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(50, 50)));
    h.chooser.answers = {h.Path(name)};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QVERIFY(!QFile::exists(h.Path(name)));
    // The refusal can only follow the file dialog, where the name becomes known, and it must be
    // the sole message, with no success after it.
    QCOMPARE(h.messages.messages.size(), 1);
    QCOMPARE(h.messages.messages.front().title, QStringLiteral("出错了"));
    // The search is case-sensitive, so for "out.HEIC" the message has to show "HEIC" as it was
    // typed.
    QVERIFY(h.messages.messages.front().text.contains(QFileInfo(name).suffix()));
  }

  // Encoding and writing run off the window's thread: the bar is busy and the cursor says so
  // until the save ends; a second save meanwhile is refused and the first completes whole.
  void SaveRunsInTheBackgroundOneAtATime() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(900, 700)));
    const QString first = h.Path(QStringLiteral("first.png"));
    // The second name is a trap: if the second click were not refused, it would take this answer
    // and "second.png" would turn up in the folder listing below.
    h.chooser.answers = {first, h.Path(QStringLiteral("second.png"))};
    h.Click(QStringLiteral("另存为按钮"));
    const auto* progress = h.Find<QProgressBar>(QStringLiteral("总进度"));
    // A QProgressBar whose range is 0 to 0 shows a busy indicator instead of a percentage.
    QCOMPARE(progress->maximum(), 0);  // busy
    QCOMPARE(h.window.cursor().shape(), Qt::BusyCursor);
    h.Click(QStringLiteral("另存为按钮"));
    QCOMPARE(h.chooser.requests.size(), 1);  // refused before any dialog
    QCOMPARE(h.messages.messages.size(), 1);
    QCOMPARE(h.messages.messages.front().title, QStringLiteral("请稍候"));
    h.FinishSave();
    QCOMPARE(h.messages.messages.size(), 2);
    QCOMPARE(h.messages.messages.last().title, QStringLiteral("成功"));
    QCOMPARE(QImage(first).size(), QSize(900, 700));
    // The exact listing shows that the refused save wrote nothing and that the finished one left
    // no extra file beside its target.
    QCOMPARE(QDir(h.folder.path()).entryList(QDir::Files), (QStringList{"first.png", "main.png"}));
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->value(), 100);
    QCOMPARE(h.window.cursor().shape(), Qt::ArrowCursor);
  }

  void SavingOverTheMainImageAsksFirst_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("no: the main image stays") << false;
    QTest::newRow("yes: replaced") << true;
  }

  void SavingOverTheMainImageAsksFirst() {
    QFETCH(bool, answer);
    Harness h;
    const QString main = WriteImage(h.Path("photo.png"), QSize(60, 40));
    h.Edit(QStringLiteral("导入主路径"))->setText(main);
    h.Edit(QStringLiteral("导入路径"))
        ->setText(WriteImage(h.Path("r.png"), QSize(10, 10), Qt::red));
    h.Click(QStringLiteral("图片预览"));
    QTRY_COMPARE(h.Canvas()->Picture().pixelColor(5, 5), QColor(Qt::red));
    h.messages.answer = answer;
    h.messages.choice = 0;  // with the edited red square
    // The "/./" spells the main image's path differently, so a plain comparison of path strings
    // would miss that the target is the same file.
    h.chooser.answers = {h.folder.path() + QStringLiteral("/./photo.png")};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    // Two questions are expected in this order: whether to include the edited layer, then whether
    // to replace the main image.
    QCOMPARE(h.messages.questions.size(), 2);
    QCOMPARE(h.messages.questions.last().title, QStringLiteral("替换主图片？"));
    QCOMPARE(QImage(main).pixelColor(5, 5), answer ? QColor(Qt::red) : QColor(Qt::white));
    // Declining is the user's decision and not a failure, so it ends without a message.
    QCOMPARE(h.messages.messages.size(), answer ? 1 : 0);
  }

  void SaveCancelledWritesNothing() {
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(50, 50)));
    // An empty answer stands for a file dialog closed without choosing a name.
    h.chooser.answers = {std::nullopt};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QCOMPARE(QDir(h.folder.path()).entryList(QDir::Files), QStringList{"main.png"});
    QVERIFY(h.messages.messages.isEmpty());
  }

  void SaveThatCannotWriteSaysWhy_data() {
    QTest::addColumn<QString>("target");  // relative: inside the test's folder
    QTest::newRow("no such folder") << "no-such-folder/out.png";
    QTest::newRow("read-only folder") << "read-only/out.png";
    // Linux does not let files be created directly in /proc, whoever asks, so this row still tests
    // a refused write where the read-only row has to be skipped.
    QTest::newRow("a folder no one may write, root included") << "/proc/imarok-out.png";
  }

  void SaveThatCannotWriteSaysWhy() {
    QFETCH(QString, target);
    Harness h;
    h.Edit(QStringLiteral("导入主路径"))->setText(WriteImage(h.Path("main.png"), QSize(50, 50)));
    if (QDir::isRelativePath(target)) target = h.Path(target);
    if (target.contains(QLatin1String("read-only"))) {
      QVERIFY(QDir(h.folder.path()).mkdir(QStringLiteral("read-only")));
      // Without the write bit the folder can be entered and listed, but no file can be created in
      // it.
      QFile::setPermissions(h.Path(QStringLiteral("read-only")),
                            QFile::ReadOwner | QFile::ExeOwner);
      // Permission bits do not hold back root, for whom the save would succeed and the checks
      // below would fail for the wrong reason.
      if (QFileInfo(h.Path(QStringLiteral("read-only"))).isWritable()) {
        QSKIP("the folder stays writable for this user (root)");
      }
    }
    h.chooser.answers = {target};
    h.Click(QStringLiteral("另存为按钮"));
    h.FinishSave();
    QVERIFY(!QFile::exists(target));
    QCOMPARE(h.messages.messages.size(), 1);
    QVERIFY(h.messages.messages.front().text.contains(target));
    QCOMPARE(h.messages.messages.front().title, QStringLiteral("出错了"));
    // A failed save puts the bar back to 0, unlike a successful one, which leaves it full at 100.
    QCOMPARE(h.Find<QProgressBar>(QStringLiteral("总进度"))->value(), 0);
    if (target.contains(QLatin1String("read-only"))) {
      QVERIFY(QDir(h.Path(QStringLiteral("read-only"))).isEmpty());
    }
  }

  void SaveWithoutAPictureSaysSo() {
    Harness h;
    h.Click(QStringLiteral("另存为按钮"));
    // With no main image the save stops before asking for a name. No background work starts, so
    // the message is checked right after the click without FinishSave.
    QVERIFY(h.chooser.requests.isEmpty());
    QCOMPARE(h.messages.messages.size(), 1);
  }
};

// A hand-written main takes the place of QTEST_MAIN because the screen's configuration has to be
// in the environment before QApplication is constructed. The value returned is that of qExec,
// which is 0 when no test failed.
int main(int argc, char* argv[]) {
  // The screen of the display the window was described for: every size the window asks for up
  // to 1481 × 1200 fits.
  return RunOnOffscreenScreen<PictureSaveFlowTest>(argc, argv, QSize(1600, 1200));
}
#include "picture_save_flow_test.moc"
