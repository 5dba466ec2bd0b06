// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QBuffer>
#include <QColorSpace>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <exiv2/exiv2.hpp>
#include <memory>

#include "batch/batch_renderer.h"
#include "batch/output_name.h"
#include "cli_fixtures.h"
#include "document/build_pass_input.h"
#include "engine/compositing_pass.h"
#include "engine/image_codec.h"
#include "engine/prepared_layers.h"
#include "exchange/layer_json.h"
#include "full_disk.h"

namespace {

// A half-transparent disc on a transparent ground, so drawing it has to blend: alpha 170 of 255
// lets about a third of the photo through.
QImage Logo() {
  QImage logo(60, 60, QImage::Format_ARGB32);
  // A new QImage holds whatever was in memory; without the fill the ground around the disc would
  // be random.
  logo.fill(Qt::transparent);
  QPainter painter(&logo);
  painter.setBrush(QColor(30, 160, 220, 170));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(2, 2, 56, 56);
  return logo;
}

// Gives a tag's value as text, or an empty string when the tag is absent. The file is opened
// afresh each time, so the answer is what is on disk.
QString Exif(const QString& path, const char* key) {
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  const auto found = image->exifData().findKey(Exiv2::ExifKey(key));
  return found == image->exifData().end() ? QString() : QString::fromStdString(found->toString());
}

// A JPEG with one more marker segment right after its start.
QByteArray JpegWithSegment(quint8 marker, const QByteArray& payload) {
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  Photo(40, 30, 0).save(&buffer, "jpeg", 90);
  // A JPEG segment's length counts its own two bytes but not the marker's two. It goes high byte
  // first: a payload of 314 bytes gives 316, written as 01 3C.
  const int length = static_cast<int>(payload.size()) + 2;
  QByteArray segment("\xFF", 1);
  segment += char(marker);
  segment += char(length >> 8);
  segment += char(length & 0xFF);
  // Offset 2 is just after the two bytes that start a JPEG, so the new segment comes before all
  // the encoder's own.
  return jpeg.insert(2, segment + payload);
}

// A grey 10 × 10 TIFF whose one strip lies 4 GB into the file.
QByteArray TiffWithFarStrip() {
  // Little-endian byte order ("II"), the number 42 ("*") and the offset of the first directory, 8,
  // right after this header. The length is given because the text holds zero bytes.
  QByteArray tiff("II*\0\x08\0\0\0", 8);
  // Low byte first, as the "II" header promises.
  const auto put16 = [&tiff](int value) {
    tiff += char(value & 0xFF);
    tiff += char(value >> 8);
  };
  const auto put32 = [&tiff](quint32 value) {
    for (int i = 0; i < 4; ++i) tiff += char((value >> (8 * i)) & 0xFF);
  };
  // One 12-byte directory entry holding a single value. Type 3 is a 16-bit number, type 4 a 32-bit
  // one; in little-endian order a 16-bit value fills the first two bytes of the value field, so
  // put32 serves both: 10 becomes 0A 00 00 00.
  const auto entry = [&](int tag, int type, quint32 value) {
    put16(tag);
    put16(type);
    put32(1);
    put32(value);
  };
  // Must equal the number of entries below, and TIFF wants those sorted by tag.
  put16(8);
  entry(256, 3, 10);           // width
  entry(257, 3, 10);           // height
  entry(258, 3, 8);            // bits per sample
  entry(262, 3, 1);            // black is zero
  // The whole file is 110 bytes: 8 of header, 2 of count, 8 × 12 of entries and 4 at the end. This
  // offset lies far past that, yet offset plus the 100 bytes of the strip still fits in 32 bits,
  // so the sum does not wrap round.
  entry(273, 4, 0xFFFFFF00u);  // strip offset
  entry(277, 3, 1);            // samples per pixel
  entry(278, 3, 10);           // rows per strip
  // 10 × 10 pixels of one byte each, so the size agrees with the other entries and the offset
  // alone is at fault.
  entry(279, 4, 100);          // strip byte count
  // No further directory follows.
  put32(0);
  return tiff;
}

// The XMP counterpart of Exif(), empty when the property is absent. XmpKey throws when Exiv2 does
// not know the key's prefix, so a prefix of our own has to be registered by then.
QString Xmp(const QString& path, const char* key) {
  auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
  image->readMetadata();
  const auto found = image->xmpData().findKey(Exiv2::XmpKey(key));
  return found == image->xmpData().end() ? QString() : QString::fromStdString(found->toString());
}

}  // namespace

// Runs the `render` command, and in places the batch functions beneath it, on small photos made on
// the spot. Each test gets a fresh folder from init(), writes a layer file under "layers" and
// photos under "in", then checks the exit status, the messages and the files written. Nothing is
// shared between tests, so they may run in any order or alone.
class RenderCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test and before every data row. Replacing the pointer deletes
  // the previous folder with all it held.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("layers")));
    // "out" is not made here: the command has to make it, and the tests that need something in it
    // beforehand make it themselves.
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("in")));
    QVERIFY(Logo().save(Path(QStringLiteral("layers/logo.png"))));
  }

  // The layer file names its picture by a Windows path; the picture lies beside the layer file.
  void RendersAsThePass() {
    // One text below the picture and one above it, so a wrong drawing order would show in the
    // pixels.
    const QStringList texts = {TextLayerJson(1, QStringLiteral("Imarok 图章"), 4, 6),
                               TextLayerJson(3, QStringLiteral("over the logo"), 20, 40)};
    QVERIFY(WriteLayers(
        QStringLiteral("layers/layers.json"),
        {texts[0], PictureLayerJson(2, QStringLiteral("D:\\\\pics\\\\logo.png"), 15, 12, 80),
         texts[1]}));
    const QStringList inputs = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                                QStringLiteral("c.png"), QStringLiteral("d.jpg")};
    // The third photo differs in size and shape from those around it, so anything kept from one
    // photo to the next must not be applied at the wrong size.
    const QList<QSize> sizes = {{160, 100}, {160, 100}, {90, 120}, {160, 100}};
    for (int i = 0; i < inputs.size(); ++i) {
      QVERIFY(Photo(sizes[i].width(), sizes[i].height(), i).save(Path("in/" + inputs[i])));
    }

    // PNG output, as it is lossless: a JPEG could not be compared pixel for pixel. Two workers run
    // at once, so the result must not depend on which photo is done first.
    const CommandRun run = Run({"render", "--layers", Path("layers/layers.json"), Path("in"),
                                "--out", Path("out"), "--format", "png", "-j", "2"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(FilesIn(Path("out")), QStringList({"a.png", "b.png", "c.png", "d.png"}));

    // The pass draws the same rows with the picture named where it really is.
    const Result<QVector<LayerRow>> rows = ParseLayerJson(LayerListJson(
        {texts[0], PictureLayerJson(2, Path("layers/logo.png"), 15, 12, 80), texts[1]}));
    QVERIFY(rows);
    for (const QString& input : inputs) {
      // The expected picture is built from the same input file, so the JPEG inputs lose nothing
      // more than the command's own copy does.
      const QImage expected =
          RunCompositingPass(BuildPassInput(Path("in/" + input), *rows, PreviewMode::kListOnly));
      // "a.jpg" was written as "a.png": the input's base name with the output format's extension.
      const QImage written(Path("out/" + QFileInfo(input).completeBaseName() + ".png"));
      QCOMPARE(MaxDifference(written, expected), 0);
    }
  }

  // The picture is neither where the list names it nor beside the layer file. The text layer could
  // still be drawn, but a photo stamped with part of its marks is worse than none, so the whole
  // run is refused.
  void MissingPictureRendersNothing() {
    QVERIFY(
        WriteLayers(QStringLiteral("layers/layers.json"),
                    {TextLayerJson(1, QStringLiteral("text"), 0, 0),
                     PictureLayerJson(2, QStringLiteral("C:\\\\nowhere\\\\gone.png"), 0, 0, 100)}));
    QVERIFY(Photo(50, 40, 0).save(Path("in/a.jpg")));
    const CommandRun run =
        Run({"render", "--layers", Path("layers/layers.json"), Path("in"), "--out", Path("out")});
    QCOMPARE(run.status, 1);
    // The message gives the path as the list means it, with single backslashes, and the layer's
    // number so the user can find it.
    QVERIFY2(run.err.contains(QStringLiteral("layer 2: picture not found: C:\\nowhere\\gone.png")),
             qPrintable(run.err));
    QVERIFY(FilesIn(Path("out")).isEmpty());
  }

  // Three kinds of bad input, each with its own reason: not a picture, not there, and cut short.
  // The good ones are still written, and the exit status tells that something failed.
  void UnreadableInputAmongGoodOnes() {
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"),
                        {TextLayerJson(1, QStringLiteral("text"), 0, 0)}));
    QVERIFY(Photo(50, 40, 0).save(Path("in/a.jpg")));
    QVERIFY(WriteFile(Path("in/broken.jpg"), "not a picture"));
    QVERIFY(Photo(50, 40, 1).save(Path("in/c.jpg")));
    QVERIFY(Photo(50, 40, 2).save(Path("in/cut.jpg")));
    // Half of the file keeps the JPEG's beginning, so it is known as a JPEG and fails later, when
    // the pixel data runs out.
    QVERIFY(QFile::resize(Path("in/cut.jpg"), QFileInfo(Path("in/cut.jpg")).size() / 2));
    const CommandRun run = Run({"render", "--layers", Path("layers/layers.json"), Path("in"),
                                Path("in/missing.png"), "--out", Path("out")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(Path("in/broken.jpg") + ": cannot be read as an image"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(Path("in/missing.png") + ": no such file or folder"),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(Path("in/cut.jpg") + ": truncated"), qPrintable(run.err));
    // No output, not even a temporary file, for the broken input.
    QCOMPARE(FilesIn(Path("out")), QStringList({"a.jpg", "c.jpg"}));
    // "c.jpg" comes after "broken.jpg" in name order: a failure does not end the run.
    QCOMPARE(QImage(Path("out/c.jpg")).size(), QSize(50, 40));
  }

  // --recursive reads the tree (not hidden folders, not links, not the output folder inside it)
  // and writes the same tree under the output folder; without it, the top folder only.
  void RendersFolderTrees() {
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"),
                        {TextLayerJson(1, QStringLiteral("text"), 0, 0)}));
    // The output folder lies inside the input folder on purpose, so that a scan could meet its own
    // outputs.
    for (const char* folder : {"in/sub/deep", "in/.hidden", "in/out"}) {
      QVERIFY(QDir().mkpath(Path(folder)));
    }
    for (const char* photo :
         {"in/a.png", "in/sub/b.png", "in/sub/deep/c.png", "in/.hidden/d.png", "in/out/old.png"}) {
      QVERIFY(Photo(30, 20, 0).save(Path(photo)));
    }
    // A link back up the tree must not loop.
    QVERIFY(QFile::link(Path("in"), Path("in/sub/loop")));
    const QStringList arguments{"render",   "--layers", Path("layers/layers.json"),
                                Path("in"), "--out",    Path("in/out")};
    CommandRun run = Run(arguments + QStringList{"--recursive"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // "old.png" is the photo put there at the start. Had the output folder been scanned, there
    // would be an "out" folder within it.
    QCOMPARE(FilesIn(Path("in/out")), (QStringList{"a.png", "old.png"}));
    QCOMPARE(FilesIn(Path("in/out/sub")), QStringList{"b.png"});
    QCOMPARE(FilesIn(Path("in/out/sub/deep")), QStringList{"c.png"});
    QVERIFY(!QFileInfo::exists(Path("in/out/.hidden")));
    QVERIFY(!QFileInfo::exists(Path("in/out/sub/loop")));

    // Outputs of the first run would count as existing and fail the second, and the "sub" folder
    // they are in would hide whether the second run made one.
    QVERIFY(QDir(Path("in/out")).removeRecursively());
    run = Run(arguments);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(FilesIn(Path("in/out")), QStringList{"a.png"});
    QVERIFY(!QFileInfo::exists(Path("in/out/sub")));
  }

  // --name: the pattern's tokens filled in per input, unsafe characters replaced, the format's
  // extension appended; two inputs with one name fail as any collision does.
  void NamesOutputsFromAPattern() {
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"),
                        {TextLayerJson(1, QStringLiteral("text"), 0, 0)}));
    QVERIFY(Photo(30, 20, 0).save(Path("in/b.png")));
    QVERIFY(Photo(30, 20, 1).save(Path("in/a.jpg")));
    const QStringList arguments{"render",   "--layers", Path("layers/layers.json"),
                                Path("in"), "--out",    Path("out"),
                                "--format", "png"};
    // The counter starts at 1 and is padded to 4 digits. It follows the order of names, not of
    // saving: "a.jpg" gives "0001_a:jpg", the colon becomes "_", and ".png" is added after the
    // name.
    CommandRun run = Run(arguments + QStringList{"--name", "{counter:1:4}_{name}:{ext}"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(FilesIn(Path("out")), (QStringList{"0001_a_jpg.png", "0002_b_png.png"}));

    // --overwrite allows replacing files from before the run, not two inputs of one run writing to
    // the same name. The first in order gets the name and the second fails.
    run = Run(arguments + QStringList{"--name", "same", "--overwrite"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(Path("in/b.png") + ": same output as " + Path("in/a.jpg")),
             qPrintable(run.err));
    QVERIFY(QFileInfo::exists(Path("out/same.png")));
  }

  // Each unsafe character becomes one "_", so the length stays the same; the limit of 200 counts
  // UTF-8 bytes, not characters.
  void SafeFileNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "photo 1"
                           << "photo 1";
    QTest::newRow("separators and Windows' refusals") << "a/b\\c:d*e?f\"g<h>i|j"
                                                      << "a_b_c_d_e_f_g_h_i_j";
    QTest::newRow("control") << "a\tb\nc"
                             << "a_b_c";
    QTest::newRow("cut at 200 bytes") << QString(250, 'x') << QString(200, 'x');
    // 67 characters of 3 bytes: the 67th would pass 200 bytes, so 66 stay.
    QTest::newRow("cut between characters")
        << QString(67, QChar(0x5370)) << QString(66, QChar(0x5370));
    QTest::newRow("empty") << ""
                           << "_";
  }

  void SafeFileNames() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(SafeFileName(text), name);
  }

  void ExistingOutputKeptWithoutOverwrite() {
    // A list without layers is valid: the photo goes through unmarked, so the output can be
    // compared with the photo itself.
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"), {}));
    QVERIFY(Photo(50, 40, 0).save(Path("in/a.png")));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("out")));
    // The name the run will arrive at: "a", the suffix "-x", then ".png". The contents are no
    // picture, so any change to the file is easy to tell.
    QVERIFY(WriteFile(Path("out/a-x.png"), "earlier"));
    // The suffix begins with a dash, and must still be read as the value of --suffix and not as an
    // option.
    const QStringList arguments = {"render",         "--layers", Path("layers/layers.json"),
                                   Path("in/a.png"), "--out",    Path("out"),
                                   "--suffix",       "-x"};

    CommandRun run = Run(arguments);
    // An output skipped because it exists makes the run fail, unlike an input skipped as already
    // stamped, which leaves status 0.
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(Path("out/a-x.png") + ": exists, skipped (use --overwrite)"),
             qPrintable(run.err));
    QCOMPARE(ReadFile(Path("out/a-x.png")), QByteArray("earlier"));

    run = Run(arguments + QStringList{"--overwrite"});
    QCOMPARE(run.status, 0);
    QCOMPARE(MaxDifference(QImage(Path("out/a-x.png")), Photo(50, 40, 0)), 0);
  }

  // An output that appears after the run was planned (another run writing into the same
  // folder) is kept without --overwrite and replaced with it.
  void OutputMadeMeanwhileKeptWithoutOverwrite_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("kept") << false;
    QTest::newRow("replaced with --overwrite") << true;
  }
  // Plays the other run by splitting the command's work in two: plan, put a file in the way, then
  // run the plan.
  void OutputMadeMeanwhileKeptWithoutOverwrite() {
    QFETCH(bool, overwrite);
    QVERIFY(Photo(50, 40, 0).save(Path("in/a.png")));
    RenderOptions options;
    options.inputs = {Path("in/a.png")};
    options.out_dir = Path("out");
    options.overwrite = overwrite;
    // Must come before the file below is written. Planned later, the job would already meet the
    // existing output and the check at writing time would not be reached.
    const RenderPlan plan = PlanRender(options);
    QCOMPARE(plan.jobs.size(), 1);
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("out")));
    QVERIFY(WriteFile(Path("out/a.png"), "the other run's"));

    const PreparedLayers layers({});
    QStringList notes;
    // The callback gathers each job's note through a reference; the notes are read once RunBatch()
    // has returned.
    const BatchResult batch = RunBatch(
        plan.jobs, layers, options.encoding, 1,
        [&notes](const RenderJob&, const RenderOutcome& outcome) { notes << outcome.note; }, {});
    // One file in both cases: whichever contents win, nothing else is left beside it.
    QCOMPARE(FilesIn(Path("out")), QStringList{"a.png"});
    if (overwrite) {
      QCOMPARE(batch.written, 1);
      QCOMPARE(MaxDifference(QImage(Path("out/a.png")), Photo(50, 40, 0)), 0);
      return;
    }
    QCOMPARE(batch.written, 0);
    QCOMPARE(notes,
             QStringList{"its output " + Path("out/a.png") + " exists, kept (use --overwrite)"});
    QCOMPARE(ReadFile(Path("out/a.png")), QByteArray("the other run's"));
  }

  // A full disk gives the system's reason and exit status 75 (a retry may pass), and no output
  // is left half-written; a damaged photo in the same run makes it 1 (a retry will not).
  void FullDiskNamesTheReason() {
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"), {}));
    // The photo's PNG must be larger than the 16 KB allowed below, or the write would fit and
    // nothing would fail.
    QVERIFY(Photo(600, 400, 0).save(Path("in/a.png")));
    // The file's last 200 bytes are cut off. It is written before Begin(), because the file size
    // limit holds for every file the process writes, in any folder.
    QVERIFY(WriteFile(Path("in/cut.png"), ReadFile(Path("in/a.png")).chopped(200)));
    FullDisk disk(Path("out"), 16 * 1024);
    disk.Begin();
    // The command runs inside this process, which is what lets a limit set here reach its writes.
    const CommandRun run = Run(
        {"render", "--layers", Path("layers/layers.json"), Path("in/a.png"), "--out", Path("out")});
    const CommandRun mixed = Run({"render", "--layers", Path("layers/layers.json"),
                                  Path("in/a.png"), Path("in/cut.png"), "--out", Path("out")});
    // Ends the limit before the checks; if one of them returns early, the destructor has nothing
    // left to undo but the mount.
    disk.End();
    QCOMPARE(run.status, kExitTempFail);
    // The reason differs with how the disk was made full, so it is taken from `disk`: ENOSPC's
    // text on the small tmpfs, EFBIG's under the file size limit.
    QCOMPARE(run.err, Path("in/a.png") + ": cannot write " + Path("out/a.png") + ": " +
                          disk.Reason() + '\n');
    // The full disk alone gives 75; the damaged photo beside it outweighs that, since running
    // again would fail for it anyway.
    QCOMPARE(mixed.status, kExitFailed);
    QCOMPARE(disk.Files(), QStringList());
  }

  // The batch's outcome carries the failure's kind: a full disk may pass on a retry, a truncated
  // photo never does.
  void BatchOutcomeCarriesTheKind() {
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    // A buffer has no file name to tell the format from, so it is named here.
    QVERIFY(Photo(600, 400, 0).save(&png, "png"));
    QVERIFY(WriteFile(Path("in/cut.png"), png.data().chopped(200)));
    QVERIFY(Photo(600, 400, 0).save(Path("in/a.png")));
    RenderOptions options;
    options.inputs = {Path("in/a.png"), Path("in/cut.png")};
    options.out_dir = Path("out");
    const RenderPlan plan = PlanRender(options);
    QCOMPARE(plan.jobs.size(), 2);
    const PreparedLayers layers({});
    // Keyed by file name. Just outcomes with a failure are entered, so the size of 2 below means
    // that both jobs failed.
    QHash<QString, Failure> failures;
    // Made after the inputs are written and after planning, so the limit touches the batch's
    // writes alone.
    FullDisk disk(Path("out"), 16 * 1024);
    disk.Begin();
    RunBatch(plan.jobs, layers, options.encoding, 1,
             [&failures](const RenderJob& job, const RenderOutcome& outcome) {
               if (outcome.failure)
                 failures.insert(QFileInfo(job.input).fileName(), *outcome.failure);
             },
             {});
    disk.End();
    QCOMPARE(failures.size(), 2);
    // Where the file size limit stands in for the full disk the system reports EFBIG, and that has
    // to be sorted as kNoSpace just as ENOSPC is.
    QCOMPARE(failures["a.png"].kind, FailureKind::kNoSpace);
    QVERIFY(MayPassOnRetry(failures["a.png"]));
    QCOMPARE(failures["cut.png"].kind, FailureKind::kTruncated);
    QVERIFY(!MayPassOnRetry(failures["cut.png"]));
  }

  // A camera's JPEG turned by its EXIF orientation: the output is upright, keeps the camera
  // data, says orientation 1 and gives its own pixel size.
  void ExifKeptWithOrientationReset() {
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"),
                        {TextLayerJson(1, QStringLiteral("text"), 0, 0)}));
    const QString photo = Path("in/photo.jpg");
    QVERIFY(Photo(40, 24, 0).save(photo, "jpeg", 95));
    {
      // The inner block closes Exiv2's image before the command opens the same file.
      auto image = Exiv2::ImageFactory::open(QFile::encodeName(photo).toStdString());
      image->readMetadata();
      Exiv2::ExifData& exif = image->exifData();
      exif["Exif.Image.Make"] = "ImarokTestCam";
      // Orientation 6 means the stored picture is to be turned a quarter clockwise for viewing, so
      // 40 × 24 is seen as 24 × 40. The integer types matter: Exiv2 derives the tag's type from
      // them, 16 bits here and 32 for the sizes.
      exif["Exif.Image.Orientation"] = uint16_t{6};
      exif["Exif.Photo.PixelXDimension"] = uint32_t{40};
      exif["Exif.Photo.PixelYDimension"] = uint32_t{24};
      image->writeMetadata();
    }
    // -o names the file itself, and its folder does not exist yet.
    const QString output = Path("out/stamped.jpg");
    const CommandRun run =
        Run({"render", "--layers", Path("layers/layers.json"), photo, "-o", output});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.err, QString());
    // QImage does not apply the EXIF orientation when it loads a file, so this is the size of the
    // stored pixels: they really were turned.
    QCOMPARE(QImage(output).size(), QSize(24, 40));
    QCOMPARE(Exif(output, "Exif.Image.Make"), QStringLiteral("ImarokTestCam"));
    // With 6 left in place, a viewer would turn the upright picture once more.
    QCOMPARE(Exif(output, "Exif.Image.Orientation"), QStringLiteral("1"));
    QCOMPARE(Exif(output, "Exif.Photo.PixelXDimension"), QStringLiteral("24"));
    QCOMPARE(Exif(output, "Exif.Photo.PixelYDimension"), QStringLiteral("40"));
  }

  // A HEIC input is read through libheif, loaded when the first one is met (this test program
  // does not link it), and written as a JPEG of its size and colour.
  void HeicReadThroughTheLibraryLoadedOnDemand() {
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"),
                        {TextLayerJson(1, QStringLiteral("text"), 0, 0)}));
    // IMAROK_TEST_DATA is a string literal given by the build, joined to the file name at compile
    // time.
    QFile heic(QStringLiteral(IMAROK_TEST_DATA "/orange_64x48.heic"));
    QVERIFY(heic.open(QIODevice::ReadOnly));
    QVERIFY(WriteFile(Path("in/orange.heic"), heic.readAll()));
    const CommandRun run = Run({"render", "--layers", Path("layers/layers.json"),
                                Path("in/orange.heic"), "-o", Path("out/orange.jpg")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QImage output(Path("out/orange.jpg"));
    QCOMPARE(output.size(), QSize(64, 48));
    // A pixel near the bottom right corner, away from the text at 0, 0. The tolerance is wide
    // because the colour went through two lossy codecs, HEIC and then JPEG.
    QVERIFY(Near(output.pixel(60, 44), qRgb(200, 120, 50), 12));
  }

  // A text of a mid sRGB colour stamped on a Display P3 photo decodes, once the output is
  // converted to sRGB, as that colour; the photo's own pixels away from the text keep theirs,
  // and the output keeps the profile. A photo without a profile gets the colour as it is.
  void StampsInThePhotosColourSpace_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("p3");
    QTest::addColumn<int>("tolerance");  // JPEG is lossy
    QTest::newRow("P3 PNG → PNG") << "p3.png"
                                  << "out.png" << true << 0;
    QTest::newRow("P3 JPEG → JPEG") << "p3.jpg"
                                    << "out.jpg" << true << 3;
    // No tolerance even with a JPEG input: the output is compared with the decoded input, and PNG
    // adds no loss of its own.
    QTest::newRow("P3 JPEG → PNG") << "p3.jpg"
                                   << "out.png" << true << 0;
    QTest::newRow("no profile, PNG") << "plain.png"
                                     << "out.png" << false << 0;
  }

  void StampsInThePhotosColourSpace() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(bool, p3);
    QFETCH(int, tolerance);
    const QRgb srgb_text = qRgb(200, 120, 50);
    QString layer = TextLayerJson(1, QStringLiteral("HH"), 4, 4);
    // The layer format keeps red in the lowest byte, the reverse of QRgb: 200, 120, 50 becomes 50
    // × 65536 + 120 × 256 + 200 = 3307720. replace() does nothing when its text is not found, so
    // this line and the two below rely on the values TextLayerJson() writes.
    layer.replace(QStringLiteral("\"PicColor\":\"16711935\""),
                  QStringLiteral("\"PicColor\":\"%1\"").arg(50 << 16 | 120 << 8 | 200));
    // Large letters have wide strokes, with many pixels wholly inside them; at the edges the
    // colour mixes with the photo's.
    layer.replace(QStringLiteral("\"PicSize\":\"22\""), QStringLiteral("\"PicSize\":\"90\""));
    layer.replace(QStringLiteral("\"PicT_Tp\":\"180\""), QStringLiteral("\"PicT_Tp\":\"255\""));
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"), {layer}));

    QImage photo(220, 120, QImage::Format_RGB32);
    photo.fill(qRgb(90, 160, 210));
    // Attaches the profile and leaves the pixel values alone: the same numbers now mean Display P3
    // colours.
    if (p3) photo.setColorSpace(QColorSpace::DisplayP3);
    QVERIFY(photo.save(Path("in/" + input), nullptr, 100));
    // Read back from the file, since JPEG changes the pixels even at quality 100; this decoded
    // picture is what the output has to match.
    const QImage decoded_input(Path("in/" + input));
    // Makes sure the profile got into the file. Otherwise the P3 rows would pass without testing
    // any conversion.
    QCOMPARE(decoded_input.colorSpace().isValid(), p3);

    const CommandRun run = Run({"render", "--layers", Path("layers/layers.json"),
                                Path("in/" + input), "-o", Path("out/" + output)});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QImage written(Path("out/" + output));
    QCOMPARE(written.colorSpace(), decoded_input.colorSpace());
    // The corner at 215, 115 of a 220 × 120 photo is clear of the text, which starts at 4, 4.
    QVERIFY(Near(written.pixel(215, 115), decoded_input.pixel(215, 115), tolerance));

    QImage as_srgb = written.convertToFormat(QImage::Format_RGB32);
    // Without a profile the stamped numbers are taken as they are, so there is nothing to convert.
    if (p3) as_srgb.convertToColorSpace(QColorSpace::SRgb);
    int matching = 0;
    for (int y = 0; y < as_srgb.height(); ++y) {
      // Near() gives true or false, added as 1 or 0. The small tolerance allows for rounding on
      // the way to P3 and back.
      for (int x = 0; x < as_srgb.width(); ++x) matching += Near(as_srgb.pixel(x, y), srgb_text, 2);
    }
    // The text's exact shape depends on the font, so a count well above chance is asked for: more
    // than 200 of 26400 pixels.
    QVERIFY2(matching > 200, qPrintable(QString::number(matching)));
  }

  // Damaged metadata is left out (and named) while the picture is stamped; a picture that does
  // not decode is refused with its reason. Either way no partial or temporary file is left.
  void BadInputStampedOrRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    // Marker E1 carries XMP when the payload starts with its signature and a zero byte. The
    // explicit length keeps that zero from ending the text early.
    QTest::newRow("XMP that is not XML")
        << JpegWithSegment(0xE1, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta <<<", 44))
        << "a.jpg" << 0 << "left out XMP (not XML)";
    // Marker E2 carries the colour profile: a 12-byte signature ending in zero, then "part 1 of
    // 1", then 300 bytes that are no profile.
    QTest::newRow("broken ICC profile")
        << JpegWithSegment(0xE2, QByteArray("ICC_PROFILE\0\x01\x01", 14) + QByteArray(300, 'x'))
        << "a.jpg" << 0 << "left out colour profile (not a valid ICC profile)";
    // The signature is right and so is the TIFF header, but the first directory's offset reads
    // 0x7FFFFF00, while just 48 bytes of TIFF data are there. The message in brackets is not
    // compared.
    QTest::newRow("EXIF with wrong offsets")
        << JpegWithSegment(0xE1,
                           QByteArray("Exif\0\0II*\0\x00\xff\xff\x7f", 14) + QByteArray(40, '\xff'))
        << "a.jpg" << 0 << "left out EXIF (";
    // Here the pixels themselves are out of reach, so unlike the metadata rows there is nothing to
    // stamp.
    QTest::newRow("TIFF strip 4 GB in")
        << TiffWithFarStrip() << "a.tif" << 1 << "cannot be read as an image (a damaged TIFF file";
  }

  void BadInputStampedOrRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QString, says);
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"),
                        {TextLayerJson(1, QStringLiteral("text"), 0, 0)}));
    QVERIFY(WriteFile(Path("in/" + name), bytes));
    const CommandRun run =
        Run({"render", "--layers", Path("layers/layers.json"), Path("in"), "--out", Path("out")});
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(Path("in/" + name) + ": " + says), qPrintable(run.err));
    const QStringList written = FilesIn(Path("out"));
    // One comparison for both outcomes: exactly the one output, or an empty folder when the photo
    // was refused.
    QCOMPARE(written, status == 0 ? QStringList{name} : QStringList{});
    // The size JpegWithSegment() gives its photo: the picture came through whole although its
    // metadata was dropped.
    if (status == 0) QCOMPARE(QImage(Path("out/" + name)).size(), QSize(40, 30));
  }

  void ProgressLineOnlyOnATerminal_data() {
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<bool>("shown");
    QTest::newRow("terminal") << true << false << true;
    QTest::newRow("terminal, --quiet") << true << true << false;
    QTest::newRow("not a terminal") << false << false << false;
  }

  void ProgressLineOnlyOnATerminal() {
    QFETCH(bool, terminal);
    QFETCH(bool, quiet);
    QFETCH(bool, shown);
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"), {}));
    QVERIFY(Photo(30, 20, 0).save(Path("in/a.png")));
    QStringList arguments = {"render",   "--layers", Path("layers/layers.json"),
                             Path("in"), "--out",    Path("out")};
    if (quiet) arguments << "--quiet";
    // The second argument tells the command whether to act as if on a terminal, so the test needs
    // no real one.
    const CommandRun run = Run(arguments, terminal);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.contains(QStringLiteral("1/1  ")) == shown, qPrintable(run.err));
    // Without a progress line nothing at all may go to stderr, so a script's log stays empty after
    // a good run.
    if (!shown) QCOMPARE(run.err, QString());
  }

  // Inputs from a list (blank lines, a Windows line end, a folder, a broken and a missing file)
  // and one on the command line whose name holds a line break: one JSON line for each on stdout.
  void ProgressJsonForEveryInput() {
    QVERIFY(WriteLayers(QStringLiteral("layers/layers.json"),
                        {TextLayerJson(1, QStringLiteral("text"), 0, 0)}));
    QVERIFY(Photo(30, 20, 0).save(Path("in/a.png")));
    QVERIFY(Photo(30, 20, 1).save(Path("in/b.jpg")));
    QVERIFY(WriteFile(Path("in/broken.jpg"), "not a picture"));
    // The list file is split at line ends, so this name cannot be given there and goes on the
    // command line.
    QVERIFY(Photo(30, 20, 2).save(Path("in/new\nline.png")));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("more")));
    QVERIFY(Photo(30, 20, 3).save(Path("more/c.png")));
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("out")));
    // Stands in the way of "more/c.png", which has to be reported as skipped and not as written or
    // failed.
    QVERIFY(WriteFile(Path("out/c.png"), "earlier"));
    // Paths are put in as the file system's own bytes. The folder "more" stands for the one photo
    // in it.
    const QByteArray list =
        "\n" + QFile::encodeName(Path("in/a.png")) + "\n\n" + QFile::encodeName(Path("in/b.jpg")) +
        "\r\n" + QFile::encodeName(Path("in/broken.jpg")) + "\n" +
        QFile::encodeName(Path("in/gone.png")) + "\n" + QFile::encodeName(Path("more")) + "\n";
    QVERIFY(WriteFile(Path("list.txt"), list));

    const CommandRun run =
        Run({"render", "--layers", Path("layers/layers.json"), "--inputs-from", Path("list.txt"),
             Path("in/new\nline.png"), "--out", Path("out"), "--progress", "json"});
    QCOMPARE(run.status, 1);
    QHash<QString, QJsonObject> by_input;
    // Splitting at line breaks also tests the output: the break in "new\nline.png" must be escaped
    // in the JSON, or its object would be torn into two lines.
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
      const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
      // A line that is not valid JSON parses to an empty object and fails here, with the line
      // itself as the message.
      QVERIFY2(
          object.value("milliseconds").isDouble() && object.value("milliseconds").toInteger() >= 0,
          qPrintable(line));
      by_input.insert(object.value("input").toString(), object);
    }
    // Four from the list's files (a, b, broken, gone), one from the folder and one from the
    // command line; the blank lines give none.
    QCOMPARE(lines.size(), 6);
    // An input without a line gives an empty status, which matches none of the values below.
    const auto status = [&](const QString& input) {
      return by_input.value(Path(input)).value("status").toString();
    };
    QCOMPARE(status("in/a.png"), QStringLiteral("written"));
    QCOMPARE(status("in/b.jpg"), QStringLiteral("written"));
    QCOMPARE(status("in/new\nline.png"), QStringLiteral("written"));
    QCOMPARE(status("in/broken.jpg"), QStringLiteral("failed"));
    QCOMPARE(status("in/gone.png"), QStringLiteral("failed"));
    QCOMPARE(status("more/c.png"), QStringLiteral("skipped"));
    QCOMPARE(by_input.value(Path("in/a.png")).value("output").toString(), Path("out/a.png"));
    // isNull() is false for a key that is absent, so the line has to hold "output" with the value
    // null.
    QVERIFY(by_input.value(Path("in/gone.png")).value("output").isNull());
    QCOMPARE(by_input.value(Path("in/broken.jpg")).value("message").toString(),
             QStringLiteral("cannot be read as an image"));
    // A written output says which way it went, and why the full way.
    QCOMPARE(by_input.value(Path("in/a.png")).value("way").toString(), QStringLiteral("full"));
    QCOMPARE(by_input.value(Path("in/a.png")).value("way_reason").toString(),
             QStringLiteral("output not JPEG"));
    // The text covers most of the small JPEG: re-encoding it whole is as quick.
    QCOMPARE(by_input.value(Path("in/b.jpg")).value("way").toString(), QStringLiteral("full"));
    QCOMPARE(by_input.value(Path("in/b.jpg")).value("way_reason").toString(),
             QStringLiteral("marks cover too much"));
    QVERIFY(!by_input.value(Path("in/broken.jpg")).contains("way"));
    // The good inputs are written although others failed, and nothing is left for the broken or
    // the missing one.
    QCOMPARE(FilesIn(Path("out")), QStringList({"a.png", "b.jpg", "c.png", "new\nline.png"}));
    QCOMPARE(ReadFile(Path("out/c.png")), QByteArray("earlier"));
  }

  // Outputs carry a record that Imarok stamped them with this list; a later run of the same list
  // over them skips them (exit 0), unless asked to stamp again; another list stamps them.
  void StampedOutputsAreNotStampedTwice() {
    QVERIFY(WriteLayers(QStringLiteral("layers/a.json"),
                        {TextLayerJson(1, QStringLiteral("text"), 0, 0)}));
    QVERIFY(WriteLayers(QStringLiteral("layers/b.json"),
                        {TextLayerJson(1, QStringLiteral("other"), 3, 3)}));
    QVERIFY(Photo(30, 20, 0).save(Path("in/a.jpg")));
    QVERIFY(Photo(30, 20, 1).save(Path("in/b.png")));
    const QString a = Path("layers/a.json");
    QCOMPARE(Run({"render", "--layers", a, Path("in"), "--out", Path("once")}).status, 0);
    // The digest is SHA-256 over just what `json` prints for the list, its final line break
    // included, in hex. Someone with the layer file can so work it out without Imarok's code.
    const QByteArray digest =
        QCryptographicHash::hash(Run({"json", a}).out.toUtf8(), QCryptographicHash::Sha256).toHex();
    for (const QString& output : {Path("once/a.jpg"), Path("once/b.png")}) {
      QCOMPARE(Xmp(output, "Xmp.imarok.ListDigest"), QString::fromLatin1(digest));
      // Compared up to "0." so that the rest of the version may change.
      QVERIFY(Xmp(output, "Xmp.imarok.Tool").startsWith(QStringLiteral("imarok 0.")));
    }
    // No time in the record: the same input and list give the same bytes.
    QCOMPARE(Run({"render", "--layers", a, Path("in/a.jpg"), "-o", Path("again.jpg")}).status, 0);
    // The second output has another name and folder, so neither of these may get into the file
    // either.
    QCOMPARE(ReadFile(Path("again.jpg")), ReadFile(Path("once/a.jpg")));

    // The outputs of the first run are now the inputs. They are known by the record inside them,
    // not by their names.
    CommandRun run =
        Run({"render", "--layers", a, Path("once"), "--out", Path("twice"), "--progress", "json"});
    QCOMPARE(run.status, 0);
    QVERIFY(FilesIn(Path("twice")).isEmpty());
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // A skipped input still gets its line, so a reader of the JSON can account for both.
    QCOMPARE(lines.size(), 2);
    for (const QString& line : lines) {
      const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
      QCOMPARE(object.value("status").toString(), QStringLiteral("skipped"));
      QCOMPARE(object.value("message").toString(),
               QStringLiteral("already stamped with this list"));
    }
    // The same run without JSON, to see the reason on stderr. "twice" is still empty, so an
    // existing output cannot be what stops it.
    run = Run({"render", "--layers", a, Path("once"), "--out", Path("twice")});
    QVERIFY2(run.err.contains(Path("once/a.jpg") + ": already stamped with this list"),
             qPrintable(run.err));

    QCOMPARE(Run({"render", "--layers", a, Path("once"), "--out", Path("restamped"), "--restamp"})
                 .status,
             0);
    QCOMPARE(FilesIn(Path("restamped")), QStringList({"a.jpg", "b.png"}));
    QCOMPARE(
        Run({"render", "--layers", Path("layers/b.json"), Path("once"), "--out", Path("other")})
            .status,
        0);
    QCOMPARE(FilesIn(Path("other")), QStringList({"a.jpg", "b.png"}));
    // The stamp of the second list replaces the record of the first, which names the latest list
    // alone.
    QVERIFY(Xmp(Path("other/a.jpg"), "Xmp.imarok.ListDigest") != QString::fromLatin1(digest));
    QCOMPARE(
        Run({"render", "--layers", a, Path("in/a.jpg"), "-o", Path("bare.jpg"), "--strip-metadata"})
            .status,
        0);
    // The record is metadata too: asked to strip it all, the command leaves its own out as well.
    QCOMPARE(Xmp(Path("bare.jpg"), "Xmp.imarok.ListDigest"), QString());
  }

 private:
  QString Path(const QString& relative) const { return dir_->filePath(relative); }

  bool WriteLayers(const QString& relative, const QStringList& layers) const {
    return WriteFile(Path(relative), LayerListJson(layers).toUtf8());
  }

  // A pointer so that init() can swap in a new folder for each test; Path() needs it set.
  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(RenderCommandTest)
#include "render_command_test.moc"
