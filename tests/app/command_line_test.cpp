// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QHash>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include "app/input_list.h"
#include "app/launch_choice.h"
#include "app/progress_line.h"
#include "app/render_option_parser.h"
#include "app/version.h"
#include "batch/input_share.h"
#include "batch/render_plan.h"
#include "cli_fixtures.h"
#include "exchange/command_script.h"
#include "exchange/layer_json.h"
#include "full_disk.h"

using MaybeFormat = std::optional<ImageFormat>;
// NamesOutputs_data uses both types as test columns, and QTest stores column values through Qt's
// meta-type system.
Q_DECLARE_METATYPE(MaybeFormat)
Q_DECLARE_METATYPE(ImageFormat)

namespace {

// A layer list with CJK and Latin-1 letters, for the encodings a file may come in.
QString EncodingSample() {
  // The four CJK letters take 12 bytes in UTF-8 and the é takes two. ReadsLayerFileEncodings_data
  // cuts and replaces bytes by these sizes, so a change to this text must be carried over there.
  return QStringLiteral(
      "{\"PicCfg\":{\"TotalLayer\":\"1\",\"Layer1\":{\"PicType\":\"Txt\",\"PicT_TF\":"
      "\"微软雅黑\",\"PicT_Text\":\"Café\"}}}");
}

}  // namespace

// QTest runs the private slots in the order they are declared, and calls a slot ending in _data
// first to fill the rows for the slot it is named after. The slots share one temporary folder, so
// a new test needs file names that no other test relies on. Some tests run whole commands through
// Run or RunCommand, others call the parsers and the planner directly.
class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the other slots. The files written here are used by later tests, and a failed
  // check here keeps those tests from running.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // The doubled escapes leave \" in the JSON text, so the layer's own text holds real quote
    // marks. Printing and converting it therefore also covers escaping.
    layers_json_ = LayerListJson({TextLayerJson(1, QStringLiteral("Imarok \\\"图章\\\""), 3, 4),
                                  PictureLayerJson(2, QStringLiteral("logo.png"), 5, 6, 50)});
    QVERIFY(WriteFile(Path("layers.json"), layers_json_.toUtf8()));
    // The text stops right after a colon, so no JSON parser can accept it.
    QVERIFY(WriteFile(Path("broken.json"), "{\"PicCfg\":"));
    QVERIFY(Photo(20, 10, 0).save(Path("in.png")));
    QVERIFY(WriteFile(Path("old.xls"),
                      QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')));
  }

  // {dir} in an argument stands for the test's folder.
  void ExitStatus_data() {
    // The last column is a fragment, not the whole text. ExitStatus looks for it in the output
    // when the status is 0 and in the messages otherwise.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");

    const QString render = "render";
    const QString layers = "{dir}/layers.json";
    const QString in = "{dir}/in.png";
    // In these rows status 2 goes with arguments that are refused, 1 with a file that cannot be
    // read or understood, and 0 with success.
    QTest::newRow("no command") << QStringList{} << 2 << "No command given.";
    QTest::newRow("unknown command") << QStringList{"paint"} << 2 << "Unknown command: paint";
    QTest::newRow("general help") << QStringList{"--help"} << 0 << "convert";
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QStringLiteral("imarok %1\n").arg(kImarokVersion);
    QTest::newRow("render help") << QStringList{render, "--help"} << 0 << "--overwrite";
    QTest::newRow("render help names every format read")
        << QStringList{render, "--help"} << 0 << "Image files (PNG, JPEG, HEIC, HEIF, AVIF,";
    QTest::newRow("render nothing") << QStringList{render} << 2 << "--layers is missing.";
    // The rows that give --out name {dir}/o, the folder whose absence ExitStatus checks after each
    // run.
    QTest::newRow("unknown option")
        << QStringList{render, "--layers", layers, in, "--out", "{dir}/o", "--fast"} << 2
        << "Unknown option 'fast'.";
    QTest::newRow("no input") << QStringList{render, "--layers", layers, "--out", "{dir}/o"} << 2
                              << "No input given.";
    QTest::newRow("no output") << QStringList{render, "--layers", layers, in} << 2
                               << "Give either --out DIR or -o FILE.";
    QTest::newRow("both outputs") << QStringList{render,  "--layers", layers, in,
                                                 "--out", "{dir}/o",  "-o",   "{dir}/f.png"}
                                  << 2 << "Give either --out DIR or -o FILE.";
    // The same file is named twice and still counts as two inputs here.
    QTest::newRow("-o with two inputs")
        << QStringList{render, "--layers", layers, in, in, "-o", "{dir}/f.png"} << 2
        << "-o FILE takes exactly one input.";
    // One argument passes the count of inputs, so this row reaches the separate refusal of
    // folders.
    QTest::newRow("-o with a folder")
        << QStringList{render, "--layers", layers, "{dir}", "-o", "{dir}/f.png"} << 2
        << "-o FILE takes an image file, not a folder.";
    QTest::newRow("bad format") << QStringList{render,  "--layers", layers,     in,
                                               "--out", "{dir}/o",  "--format", "gif"}
                                << 2 << "--format must be png, jpg, webp, tiff or same.";
    // 101 is the first whole number above the allowed range.
    QTest::newRow("quality too high")
        << QStringList{render, "--layers", layers, in, "--out", "{dir}/o", "--quality", "101"} << 2
        << "--quality must be a number from 0 to 100, or same.";
    QTest::newRow("bad lossless way")
        << QStringList{render, "--layers", layers, in, "--out", "{dir}/o", "--lossless", "maybe"}
        << 2 << "--lossless must be auto, never or always.";
    QTest::newRow("bad subsampling")
        << QStringList{render, "--layers", layers, in, "--out", "{dir}/o", "--subsampling", "411"}
        << 2 << "--subsampling must be 444, 422 or 420.";
    QTest::newRow("no workers") << QStringList{render,  "--layers", layers, in,
                                               "--out", "{dir}/o",  "-j",   "0"}
                                << 2 << "-j must be a number from 1 to 1024.";
    // 4294967296 is 2^32, one more than a 32-bit unsigned number can hold. It must be refused and
    // not wrap round to 0.
    QTest::newRow("seed too large")
        << QStringList{render, "--layers", layers, in, "--out", "{dir}/o", "--seed", "4294967296"}
        << 2 << "--seed must be a number from 0 to 4294967295.";
    // K counts from 0, so the last share of four is 3/4 and 4/4 is already out of range.
    QTest::newRow("shard K = N") << QStringList{render,  "--layers", layers,    in,
                                                "--out", "{dir}/o",  "--shard", "4/4"}
                                 << 2 << "--shard must be K/N with 0 <= K < N";
    QTest::newRow("shard a/b") << QStringList{render,  "--layers", layers,    in,
                                              "--out", "{dir}/o",  "--shard", "a/b"}
                               << 2 << "--shard must be K/N with 0 <= K < N (K counts from 0)";
    QTest::newRow("shard with -o")
        << QStringList{render, "--layers", layers, in, "-o", "{dir}/f.png", "--shard", "0/2"} << 2
        << "--shard needs --out DIR, not -o FILE.";
    QTest::newRow("name with suffix")
        << QStringList{render,    "--layers", layers,       in,         "--out",
                       "{dir}/o", "--name",   "{name}_web", "--suffix", "_x"}
        << 2 << "--name and --suffix cannot be given together.";
    // The row checks the start of the message, so the wording after the option's name may change
    // freely.
    QTest::newRow("name with an unknown token")
        << QStringList{render, "--layers", layers, in, "--out", "{dir}/o", "--name", "{nam}"} << 2
        << "--name: ";
    QTest::newRow("name with an open brace")
        << QStringList{render, "--layers", layers, in, "--out", "{dir}/o", "--name", "{name"} << 2
        << "--name: ";
    QTest::newRow("progress xml") << QStringList{render,  "--layers", layers,       in,
                                                 "--out", "{dir}/o",  "--progress", "xml"}
                                  << 2 << "--progress takes json.";
    // The list counts against -o even though one input is named and nothing has been read from the
    // list.
    QTest::newRow("inputs-from with -o")
        << QStringList{render, "--layers", layers, in, "-o", "{dir}/f.png", "--inputs-from", "-"}
        << 2 << "-o FILE takes exactly one input.";
    // The arguments are well formed here and it is the list file that cannot be opened, hence 1
    // and not 2. The message starts with the path.
    QTest::newRow("inputs-from missing")
        << QStringList{render,    "--layers",      layers,          "--out",
                       "{dir}/o", "--inputs-from", "{dir}/none.txt"}
        << 1 << "{dir}/none.txt: ";
    QTest::newRow("layer file missing")
        << QStringList{render, "--layers", "{dir}/none.json", in, "--out", "{dir}/o"} << 1
        << "{dir}/none.json: ";
    QTest::newRow("layer file not JSON")
        << QStringList{render, "--layers", "{dir}/broken.json", in, "--out", "{dir}/o"} << 1
        << "{dir}/broken.json: ";
    QTest::newRow("script help") << QStringList{"script", "--help"} << 0 << "LAYERS";
    QTest::newRow("script without layers")
        << QStringList{"script"} << 2 << "Expected 1 argument(s), got 0.";
    QTest::newRow("json with two")
        << QStringList{"json", layers, layers} << 2 << "Expected 1 argument(s), got 2.";
    QTest::newRow("json of a missing file")
        << QStringList{"json", "{dir}/none.json"} << 1 << "{dir}/none.json: ";
    QTest::newRow("json of an old binary workbook")
        << QStringList{"json", "{dir}/old.xls"} << 1
        << "{dir}/old.xls: this file is an old binary workbook: save it as .xlsx";
    QTest::newRow("unknown encoding") << QStringList{"script", "--encoding", "latin1", layers} << 2
                                      << "--encoding must be utf-8 or gb18030.";
    QTest::newRow("render, unknown encoding")
        << QStringList{render, "--layers", layers, in, "--out", "{dir}/o", "--encoding", "big5"}
        << 2 << "--encoding must be utf-8 or gb18030.";
    // The layer file is valid, so the refusal comes from the ending of the output name. It counts
    // as a wrong argument, status 2.
    QTest::newRow("convert to an unknown kind")
        << QStringList{"convert", layers, "{dir}/out.txt"} << 2
        << "{dir}/out.txt: the file name must end in .json or .zorv";
    QTest::newRow("convert without OUT")
        << QStringList{"convert", layers} << 2 << "Expected 2 argument(s), got 1.";
  }

  void ExitStatus() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    arguments.replaceInStrings(QStringLiteral("{dir}"), dir_.path());
    // Messages repeat the path they were given, so the expected text needs the same replacement as
    // the arguments.
    says.replace(QStringLiteral("{dir}"), dir_.path());
    const CommandRun run = Run(arguments);
    QCOMPARE(run.status, status);
    // Both streams are printed on failure, because a text that landed in the wrong one is
    // otherwise hard to spot.
    QVERIFY2((status == 0 ? run.out : run.err).contains(says), qPrintable(run.out + run.err));
    QVERIFY(!QFileInfo::exists(Path("o")));  // nothing was written
  }

  void ParsesRenderOptions() {
    // The second argument is the job count used when -j is absent: 6 comes back in the defaults
    // below, while -j2 in the next command line replaces it.
    const auto defaults = ParseRenderOptions(
        {"imarok", "render", "--layers", "l.json", "a.jpg", "b", "--out", "o"}, 6);
    // The parser returns a variant, and get_if gives null when it holds something other than
    // options. The null check must come before the first use, and the pointer stays tied to the
    // variant it was taken from.
    const auto* options = std::get_if<RenderOptions>(&defaults);
    QVERIFY(options);
    QCOMPARE(options->inputs, QStringList({"a.jpg", "b"}));
    QVERIFY(!options->format.has_value());
    // No quality: a JPEG written as JPEG keeps its own and its coding, other outputs get 92.
    QCOMPARE(options->encoding.quality, std::optional<int>(92));
    QVERIFY(options->encoding.keep_jpeg_quality);
    QCOMPARE(options->encoding.lossless, LosslessMode::kAuto);
    QVERIFY(!options->encoding.subsampling);
    QVERIFY(!options->encoding.metadata.strip_metadata && !options->encoding.metadata.strip_gps);
    QCOMPARE(options->jobs, 6);
    QVERIFY(!options->overwrite && !options->quiet && options->suffix.isEmpty());
    // One share in total means the whole input, so a render without --shard leaves nothing out.
    QCOMPARE(options->shard.count, 1);
    QVERIFY(!options->progress_json && options->inputs_from.isEmpty());

    // Also covers spellings that are easy to lose: the format in capitals, and -j joined to its
    // number.
    const auto given =
        ParseRenderOptions({"imarok",  "render",        "--layers", "l.zorv",      "a.png",
                            "-o",      "x.jpg",         "--format", "JPG",         "--quality",
                            "70",      "-j2",           "--suffix", "_s",          "--overwrite",
                            "--quiet", "--subsampling", "444",      "--strip-gps", "--lossless",
                            "always"},
                           6);
    options = std::get_if<RenderOptions>(&given);
    QVERIFY(options);
    QCOMPARE(options->out_file, QStringLiteral("x.jpg"));
    QCOMPARE(options->format, MaybeFormat(ImageFormat::kJpeg));
    QCOMPARE(options->encoding.quality, std::optional<int>(70));
    // A quality given as a number switches off keeping the JPEG's own one, which is on by default.
    QVERIFY(!options->encoding.keep_jpeg_quality);
    QCOMPARE(options->encoding.lossless, LosslessMode::kAlways);
    QCOMPARE(options->encoding.subsampling, std::optional(ChromaSubsampling::k444));
    QVERIFY(!options->encoding.metadata.strip_metadata && options->encoding.metadata.strip_gps);
    QCOMPARE(options->jobs, 2);
    QCOMPARE(options->suffix, QStringLiteral("_s"));
    QVERIFY(options->overwrite && options->quiet);

    // A list alone is input enough; K counts from 0.
    const auto sharded =
        ParseRenderOptions({"imarok", "render", "--layers", "l.json", "--inputs-from", "-", "--out",
                            "o", "--shard", "0/4", "--progress", "json"},
                           6);
    options = std::get_if<RenderOptions>(&sharded);
    QVERIFY(options);
    QCOMPARE(options->inputs_from, QStringLiteral("-"));
    // Index 0 of 4 is a real share and must not be mistaken for no sharding; the count tells them
    // apart.
    QCOMPARE(options->shard.index, 0);
    QCOMPARE(options->shard.count, 4);
    QVERIFY(options->progress_json);

    const auto same = ParseRenderOptions(
        {"imarok", "render", "--layers", "l.json", "a.jpg", "--out", "o", "--quality", "same",
         "--format", "webp", "--strip-metadata", "--subsampling", "422"},
        6);
    options = std::get_if<RenderOptions>(&same);
    QVERIFY(options);
    // The word "same" leaves the quality empty. That differs from giving no --quality at all,
    // where it is 92 with keep_jpeg_quality set.
    QVERIFY(!options->encoding.quality);
    QCOMPARE(options->encoding.subsampling, std::optional(ChromaSubsampling::k422));
    QCOMPARE(options->format, MaybeFormat(ImageFormat::kWebp));
    QVERIFY(options->encoding.metadata.strip_metadata);
  }

  void NamesOutputs_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<MaybeFormat>("format");
    QTest::addColumn<QString>("out_file");
    QTest::addColumn<QString>("output");
    QTest::addColumn<ImageFormat>("written_as");

    using F = ImageFormat;
    // An empty optional stands for keeping the input's format.
    const MaybeFormat same;
    // The suffix is kept as spelled, capitals included, and the _s goes in front of it.
    QTest::newRow("same keeps the suffix") << "p.JPEG" << same << ""
                                           << "o/p_s.JPEG" << F::kJpeg;
    QTest::newRow("same png") << "p.png" << same << ""
                              << "o/p_s.png" << F::kPng;
    QTest::newRow("same tiff") << "p.tif" << same << ""
                               << "o/p_s.tif" << F::kTiff;
    QTest::newRow("same webp") << "p.webp" << same << ""
                               << "o/p_s.webp" << F::kWebp;
    // BMP and HEIC are read but not written, so they need a substitute: BMP becomes PNG and HEIC
    // becomes JPEG, each with the new format's suffix.
    QTest::newRow("same, not written: bmp") << "p.bmp" << same << ""
                                            << "o/p_s.png" << F::kPng;
    QTest::newRow("same, not written: heic") << "p.HEIC" << same << ""
                                             << "o/p_s.jpg" << F::kJpeg;
    QTest::newRow("to jpg") << "p.png" << MaybeFormat(F::kJpeg) << ""
                            << "o/p_s.jpg" << F::kJpeg;
    // Only the last suffix is replaced: p.tar.jpg loses .jpg, gains _s and .png, and becomes
    // p.tar_s.png.
    QTest::newRow("to png") << "p.tar.jpg" << MaybeFormat(F::kPng) << ""
                            << "o/p.tar_s.png" << F::kPng;
    QTest::newRow("to tiff") << "p.gif" << MaybeFormat(F::kTiff) << ""
                             << "o/p_s.tif" << F::kTiff;
    // With an output file the format is settled in three steps. A requested format wins, then the
    // suffix of the output name, then the input's format. So f.out from p.jpg is a JPEG.
    QTest::newRow("file: by its name") << "p.png" << same << "f.jpg"
                                       << "f.jpg" << F::kJpeg;
    QTest::newRow("file: by the input") << "p.jpg" << same << "f.out"
                                        << "f.out" << F::kJpeg;
    // The name is taken as given even when it disagrees with the format: PNG data goes into f.jpg.
    QTest::newRow("file: as asked") << "p.jpg" << MaybeFormat(F::kPng) << "f.jpg"
                                    << "f.jpg" << F::kPng;
  }

  void NamesOutputs() {
    QFETCH(QString, input);
    QFETCH(MaybeFormat, format);
    QFETCH(QString, out_file);
    QFETCH(QString, output);
    QFETCH(ImageFormat, written_as);
    // One byte is no image, so the expected formats can come from the names alone.
    QVERIFY(WriteFile(Path(input), "x"));
    RenderOptions options;
    options.inputs = {Path(input)};
    options.format = format;
    // A row without an output file goes to a folder with a suffix; the others name their file
    // outright and set no suffix.
    if (out_file.isEmpty()) {
      options.out_dir = Path("o");
      options.suffix = "_s";
    } else {
      options.out_file = Path(out_file);
    }
    const RenderPlan plan = PlanRender(options);
    // Must stay ahead of the two lines that index the list, since a failed QCOMPARE leaves the
    // function before they run.
    QCOMPARE(plan.jobs.size(), 1);
    QCOMPARE(plan.jobs[0].output, Path(output));
    QCOMPARE(plan.jobs[0].format, written_as);
  }

  void PlanRefusesCollidingOutputs() {
    QVERIFY(QDir(dir_.path()).mkpath("plan/x"));
    QVERIFY(WriteFile(Path("plan/one.png"), "x"));
    QVERIFY(WriteFile(Path("plan/one.jpg"), "x"));
    QVERIFY(WriteFile(Path("plan/x/ignored.txt"), "x"));
    RenderOptions options;
    // The folder is both input and output here, which is what lets an output land on an input.
    // plan/x is named as an input of its own so that its lack of images is reported.
    options.inputs = {Path("plan"), Path("plan/x")};
    options.format = ImageFormat::kPng;
    options.out_dir = Path("plan");
    const RenderPlan plan = PlanRender(options);
    // one.jpg → plan/one.png would replace its neighbour, one.png → plan/one.png itself.
    QCOMPARE(plan.jobs.size(), 0);
    QStringList lines;
    for (const PlannedMiss& miss : plan.failures) lines << miss.line;
    // Comparing whole lists also fixes the order of the lines and shows that nothing else failed.
    QCOMPARE(lines, QStringList({Path("plan/one.jpg") + ": the output would replace an input (" +
                                     Path("plan/one.png") + ")",
                                 Path("plan/one.png") + ": the output would replace an input (" +
                                     Path("plan/one.png") + ")",
                                 Path("plan/x") + ": holds no image file"}));
  }

  // Over all K of N every input is planned exactly once, whatever the order of the arguments; two
  // inputs that would write one output are settled the same way in every share.
  void ShardsTakeEveryInputOnce() {
    QVERIFY(QDir(dir_.path()).mkpath("shard/one"));
    QVERIFY(QDir(dir_.path()).mkpath("shard/two"));
    // Ends up with 11 names: nine in shard/one, one in shard/two and the missing file. Inputs that
    // cannot be rendered belong to a share as well, so that one share reports them.
    QStringList expected;
    for (int i = 0; i < 9; ++i) {
      const QString name = QStringLiteral("shard/one/p%1.png").arg(i);
      QVERIFY(WriteFile(Path(name), "x"));
      expected << Path(name);
    }
    QVERIFY(WriteFile(Path("shard/two/p0.png"), "x"));  // the same output as shard/one/p0.png
    expected << Path("shard/two/p0.png") << Path("shard/missing.png");
    expected.sort();
    // shard/one/p3.png is named twice: in its folder and by a second spelling.
    const QStringList arguments = {Path("shard/two"), Path("shard/one"), Path("shard/missing.png"),
                                   Path("shard/two/../one/p3.png")};
    // The list does not read the same backwards, so the comparison with arguments in the loop
    // below tells the two orders apart.
    QStringList reversed = arguments;
    std::reverse(reversed.begin(), reversed.end());

    // Twelve shares for 11 names leave at least one share empty, which must still plan without
    // trouble.
    for (int count : {1, 2, 3, 4, 12}) {
      QStringList planned;
      int writers_of_p0 = 0;
      for (int index = 0; index < count; ++index) {
        QStringList share;
        for (const QStringList& inputs : {arguments, reversed}) {
          RenderOptions options;
          options.inputs = inputs;
          options.out_dir = Path("shard/out");
          options.shard = {index, count};
          const RenderPlan plan = PlanRender(options);
          QStringList names;
          // Jobs and failures are gathered together, because the file that loses the contest for
          // p0.png and the missing file turn up among the failures. Counting jobs alone would make
          // them look lost.
          for (const RenderJob& job : plan.jobs) {
            names << job.input;
            if (job.output == Path("shard/out/p0.png")) ++writers_of_p0;
          }
          for (const PlannedMiss& miss : plan.failures) names << miss.input;
          names.sort();
          // The first pass stores the share for the given order, and the second must find the same
          // names for the reversed one.
          if (inputs == arguments) {
            share = names;
          } else {
            QCOMPARE(names, share);
          }
        }
        planned += share;
      }
      // Both lists are sorted and compared whole, so a name planned in two shares fails just as a
      // forgotten one does. p3.png must also appear once, under its plain path and not the one
      // with "..".
      planned.sort();
      QCOMPARE(planned, expected);
      QCOMPARE(writers_of_p0, 2);  // once for each order of the arguments
    }
  }

  // An input's share comes from its own name: adding photos to the folder moves none of the
  // others, and the shares stay even over many similar names.
  void SharesStayPutAndEven() {
    QVERIFY(QDir(dir_.path()).mkpath("stable"));
    // Plans the folder as it stands now, once for each of the four shares, and notes which share
    // took each file. The output folder is a different one, so no output can replace an input.
    const auto shares = [this] {
      QHash<QString, int> share_of;
      for (int index = 0; index < 4; ++index) {
        RenderOptions options;
        options.inputs = {Path("stable")};
        options.out_dir = Path("stable-out");
        options.shard = {index, 4};
        for (const RenderJob& job : PlanRender(options).jobs) share_of.insert(job.input, index);
      }
      return share_of;
    };
    // Even numbers first, padded to four digits: IMG_0000.jpg to IMG_0038.jpg, 20 files. The odd
    // ones added later fall between them in name order, which would move files if shares were
    // dealt out by position.
    for (int i = 0; i < 40; i += 2)
      QVERIFY(WriteFile(Path("stable/IMG_%1.jpg").arg(i, 4, 10, QChar('0')), "x"));
    const QHash<QString, int> before = shares();
    QCOMPARE(before.size(), 20);
    for (int i = 1; i < 40; i += 2)
      QVERIFY(WriteFile(Path("stable/IMG_%1.jpg").arg(i, 4, 10, QChar('0')), "x"));
    // Removing the first name in the order would shift the position of every later one, so this
    // catches sharing by position as well.
    QVERIFY(QFile::remove(Path("stable/IMG_0000.jpg")));
    const QHash<QString, int> after = shares();
    // 20 files, plus 20 added, minus one removed.
    QCOMPARE(after.size(), 39);
    // The removed photo is passed over; the other 19 must be in the share they had before.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
      if (after.contains(it.key())) QCOMPARE(after.value(it.key()), it.value());
    }

    // 1,000 camera names over 8 shares: the largest within 1.3 times the average.
    QVector<int> counts(8);
    for (int i = 0; i < 1000; ++i) {
      // The result is used as an index into eight counters, so it has to lie between 0 and 7.
      ++counts[ShareOfInput(QStringLiteral("DSC_%1.JPG").arg(i, 4, 10, QChar('0')), 8)];
    }
    // The average is 1000 / 8 = 125 and the limit 162.5, so the largest share may hold 162 names.
    // The names are fixed, so the outcome changes only with the way ShareOfInput computes a share.
    QVERIFY2(*std::max_element(counts.cbegin(), counts.cend()) <= 1.3 * 1000 / 8,
             qPrintable(QStringLiteral("largest share %1")
                            .arg(*std::max_element(counts.cbegin(), counts.cend()))));
  }

  void ParsesShard_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");  // -1: refused
    QTest::addColumn<int>("count");
    QTest::newRow("first of four") << "0/4" << 0 << 4;
    QTest::newRow("last of four") << "3/4" << 3 << 4;
    QTest::newRow("the whole") << "0/1" << 0 << 1;
    // In the refused rows the count of 0 is a filler that is not compared.
    QTest::newRow("K = N") << "4/4" << -1 << 0;
    QTest::newRow("K past N") << "5/4" << -1 << 0;
    QTest::newRow("no shares") << "0/0" << -1 << 0;
    QTest::newRow("negative") << "-1/4" << -1 << 0;
    QTest::newRow("letters") << "a/b" << -1 << 0;
    QTest::newRow("no slash") << "2" << -1 << 0;
    QTest::newRow("two slashes") << "1/2/3" << -1 << 0;
  }

  void ParsesShard() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, count);
    const std::optional<Shard> shard = ParseShard(text);
    // An index of 0 or more says that the text must be accepted. The values are compared only when
    // there is a share to read them from.
    QCOMPARE(shard.has_value(), index >= 0);
    if (shard) {
      QCOMPARE(shard->index, index);
      QCOMPARE(shard->count, count);
    }
  }

  void ParsesInputList_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("blank lines skipped")
        << QByteArray("a.jpg\n\n\nb dir\n\n") << QStringList{"a.jpg", "b dir"};
    // The carriage return goes with the line end, so a line holding nothing else counts as blank.
    QTest::newRow("windows line ends")
        << QByteArray("a.jpg\r\nb.png\r\n\r\n") << QStringList{"a.jpg", "b.png"};
    // Spaces at either end can be part of a file name and must not be trimmed.
    QTest::newRow("spaces kept") << QByteArray(" a.jpg \nc.png") << QStringList{" a.jpg ", "c.png"};
    QTest::newRow("utf-8 names") << QByteArray("图章.png\n") << QStringList{"图章.png"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
  }

  void ParsesInputList() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, paths);
    QCOMPARE(ParseInputList(text), paths);
  }

  void PrintsLayerJsonAndScript() {
    // The expected texts come from the same rows, parsed here without the command, so the checks
    // below are about what the commands print.
    const Result<QVector<LayerRow>> rows = ParseLayerJson(layers_json_);
    QVERIFY(rows);
    CommandRun run = Run({"json", Path("layers.json")});
    QCOMPARE(run.status, 0);
    // The json command ends its output with one more line break, while script prints its text
    // exactly as it is.
    QCOMPARE(run.out, LayerJsonText(*rows) + '\n');
    run = Run({"script", Path("layers.json")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, CommandScriptText(*rows));
    // The comparison above would still hold if CommandScriptText itself changed its form. This
    // line pins the opening word and the full-width bracket.
    QVERIFY(run.out.startsWith(QStringLiteral("TxtToPic（")));
  }

  void ConvertRoundTrip() {
    // Going through the rows once gives the text the way LayerJsonText writes it. The file that
    // comes back can then be compared byte for byte, which the handmade JSON would not allow.
    const QString original = LayerJsonText(*ParseLayerJson(layers_json_));
    QVERIFY(WriteFile(Path("written.json"), original.toUtf8()));
    // The steps build on each other: the workbook written here is read by the next line and copied
    // further down.
    QCOMPARE(Run({"convert", Path("written.json"), Path("trip.zorv")}).status, 0);
    QCOMPARE(Run({"convert", Path("trip.zorv"), Path("back.json")}).status, 0);
    QCOMPARE(ReadFile(Path("back.json")), original.toUtf8());
    // A workbook is read whatever its name says.
    QVERIFY(QFile::copy(Path("trip.zorv"), Path("trip.bin")));
    QCOMPARE(Run({"json", Path("trip.bin")}).out, original + '\n');
  }

  // The window opens when there are no arguments, or when each one has the name of a photo or a
  // workbook. A single argument of another kind sends the whole line to the command side. The test
  // creates none of these files, so the names decide.
  void ChoosesLaunch_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("window");
    QTest::newRow("nothing") << QStringList{} << true;
    QTest::newRow("a photo") << QStringList{"photo.jpg"} << true;
    QTest::newRow("photo and workbook") << QStringList{"a/p.PNG", "shop.zorv", "b.jpeg"} << true;
    QTest::newRow("every other format, any case")
        << QStringList{"IMG_1.HEIC", "a.heif", "b.Avif", "c.tif",
                       "d.TIFF",     "e.webp", "f.GIF",  "g.bmp"}
        << true;
    QTest::newRow("a command") << QStringList{"render", "--layers", "l.json"} << false;
    QTest::newRow("an option") << QStringList{"--version"} << false;
    // A workbook opens the window but a layer JSON does not, although both hold layers.
    QTest::newRow("a layer JSON") << QStringList{"shop.json"} << false;
    QTest::newRow("a mistyped command") << QStringList{"rendr"} << false;
    QTest::newRow("a photo and an option") << QStringList{"photo.jpg", "--quiet"} << false;
    // The leading dash outweighs the image suffix.
    QTest::newRow("an option named like a photo") << QStringList{"-x.png"} << false;
  }

  void ChoosesLaunch() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, window);
    const LaunchChoice choice = ChooseLaunch(arguments);
    QCOMPARE(choice.window, window);
    // Without a window the list of files must be empty, so nothing is handed over by accident.
    QCOMPARE(choice.files.size(), window ? arguments.size() : 0);
    for (qsizetype i = 0; i < choice.files.size(); ++i) {
      // Relative names come back as absolute paths, in the order they were given.
      QCOMPARE(choice.files[i], QFileInfo(arguments[i]).absoluteFilePath());
    }
  }

  // A layer file is read as UTF-8 or UTF-16 with a byte-order mark, or as GB 18030 when asked;
  // anything else is refused with the offset of its first invalid byte, never re-read as another
  // encoding.
  void ReadsLayerFileEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("refused");  // empty: read as the UTF-8 text

    const QString text = EncodingSample();
    const QByteArray utf8 = text.toUtf8();
    // The byte-order mark is requested explicitly, because without it the bytes would not say that
    // they are UTF-16 or in which order.
    auto utf16 = [&text](QStringConverter::Encoding encoding) {
      return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text));
    };
    // GB 18030 has no value in QStringConverter's list of encodings, so the encoder is asked for
    // by name.
    const QByteArray gb18030(QStringEncoder("GB18030").encode(text));
    // Skips the three letters of "Caf" to the first of the two bytes of the é. The stray byte is
    // put there, so this is also the offset the message must name.
    const qsizetype cafe = utf8.indexOf("Caf") + 3;  // the é
    QByteArray stray = utf8;
    // The two bytes of the é give way to one that opens a three-byte character in UTF-8. A quote
    // mark follows instead of a continuation byte, so the text is invalid from this offset on.
    stray.replace(cafe, 2, "\xE9");  // Latin-1 é in UTF-8 text
    QByteArray latin1 = utf8;
    // Four CJK letters of three bytes each become six ASCII bytes. This moves the é six bytes
    // forward, so the next line has to search for it again and cannot use the offset found above.
    latin1.replace(utf8.indexOf("\xE5\xBE\xAE"), 12, "SimSun");  // the only other non-ASCII
    latin1.replace(latin1.indexOf("Caf") + 3, 2, "\xE9");

    QTest::newRow("UTF-8") << utf8 << "utf-8"
                           << "";
    // The encoding's name is in capitals here, so the row also shows that its case does not
    // matter.
    QTest::newRow("UTF-8 with a byte-order mark") << "\xEF\xBB\xBF" + utf8 << "UTF-8"
                                                  << "";
    // The option still says utf-8, so in this row and the next the mark in the file outweighs it.
    QTest::newRow("UTF-16 LE with a mark") << utf16(QStringConverter::Utf16LE) << "utf-8"
                                           << "";
    QTest::newRow("UTF-16 BE with a mark") << utf16(QStringConverter::Utf16BE) << "utf-8"
                                           << "";
    QTest::newRow("GB 18030 when asked") << gb18030 << "gb18030"
                                         << "";
    QTest::newRow("GB 18030 not asked for")
        << gb18030 << "utf-8"
        << "not UTF-8 text: invalid byte sequence at byte offset";
    QTest::newRow("UTF-8 with a stray Latin-1 byte")
        << stray << "utf-8"
        << QStringLiteral("not UTF-8 text: invalid byte sequence at byte offset %1").arg(cafe);
    QTest::newRow("Latin-1") << latin1 << "utf-8"
                             << QStringLiteral(
                                    "not UTF-8 text: invalid byte sequence at byte offset %1")
                                    .arg(latin1.indexOf("\xE9"));
    // The offset counts from the start of the file, so the three bytes of the mark are included.
    // It points at the first byte of the unfinished character, not at the end of the file.
    QTest::newRow("cut in a character, after a mark")
        << "\xEF\xBB\xBF" + utf8 + "\xE5\xBE"
        << "utf-8"
        << QStringLiteral("invalid byte sequence at byte offset %1").arg(utf8.size() + 3);
    // The added byte opens a longer character that never comes, so the first invalid offset equals
    // the length of the intact text.
    QTest::newRow("GB 18030 cut in a character")
        << gb18030 + "\x81"
        << "gb18030"
        << QStringLiteral("not GB 18030 text: invalid byte sequence at byte offset %1")
               .arg(gb18030.size());
    // The UTF-32 little-endian mark starts with the two bytes of the UTF-16 one, so it has to be
    // recognised first. The length is given because the literal holds zero bytes and would
    // otherwise be cut at the first.
    QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0", 4) + QByteArray(8, '\0') << "utf-8"
                            << "the file is UTF-32 text; save it as UTF-8";
  }

  void ReadsLayerFileEncodings() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, refused);
    const QString layers = Path("encoded.json");
    QVERIFY(WriteFile(layers, bytes));
    const CommandRun run = Run({"json", "--encoding", encoding, layers});
    // Each readable encoding must print the same JSON as the text parsed directly, so a single
    // wrongly decoded letter shows up.
    if (refused.isEmpty()) {
      QVERIFY2(run.status == 0, qPrintable(run.err));
      QCOMPARE(run.out, LayerJsonText(*ParseLayerJson(EncodingSample())) + '\n');
      return;
    }
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.startsWith(layers + ": ") && run.err.contains(refused), qPrintable(run.err));
    // convert must refuse the same bytes and leave no output. Rows that are read well return
    // above, so encoded.zorv can never be left over from one of them.
    QCOMPARE(Run({"convert", "--encoding", encoding, layers, Path("encoded.zorv")}).status, 1);
    QVERIFY(!QFileInfo::exists(Path("encoded.zorv")));
  }

  // A short write on a full disk fails the command and leaves the earlier file whole.
  void ConvertOntoAFullDisk() {
    // Each layer takes over 200 bytes, so 200 of them come to more than 40,000, well above the 16
    // * 1024 given to FullDisk. The source lies outside the full folder.
    QStringList layers;
    for (int i = 1; i <= 200; ++i)
      layers << TextLayerJson(i, QStringLiteral("水印 %1").arg(i), i, i);
    QVERIFY(WriteFile(Path("long.json"), LayerListJson(layers).toUtf8()));
    FullDisk disk(Path("full"), 16 * 1024);
    const QString target = Path("full/target.json");
    // The earlier file has to be in place before Begin, as the test is about keeping it.
    QVERIFY(WriteFile(target, layers_json_.toUtf8()));
    // Begin and End enclose the command alone, so the test's own reads and writes are not
    // affected.
    disk.Begin();
    const CommandRun run = Run({"convert", Path("long.json"), target});
    disk.End();
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, target + ": " + disk.Reason() + '\n');
    QCOMPARE(ReadFile(target), layers_json_.toUtf8());
    // No half-written or temporary file may stay beside the target.
    QCOMPARE(disk.Files(), QStringList{"target.json"});
  }

  void PrintIntoAFullOutput_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("json") << "json";
    QTest::newRow("script") << "script";
  }

  // Run catches output in a string, which never fills up, so the streams are built by hand here.
  void PrintIntoAFullOutput() {
    QFETCH(QString, command);
    QFile full(QStringLiteral("/dev/full"));
    // This Linux device can be opened like a file but fails each write for lack of space. Systems
    // without it skip the test.
    if (!full.open(QIODevice::WriteOnly)) QSKIP("no /dev/full here");
    QTextStream out(&full);
    QString messages;
    QTextStream err(&messages);
    CommandStreams streams{out, err, false};
    // QTextStream buffers what it is given, so a short text may not fail until it is flushed. The
    // test does not flush this stream, so the command has to do so and check the result before it
    // returns its status.
    const int status = RunCommand({"imarok", command, Path("layers.json")}, streams);
    // Without this the message could still sit in the stream's buffer when the string is compared.
    err.flush();
    QCOMPARE(status, 1);
    QCOMPARE(messages, QStringLiteral("cannot write the output: No space left on device\n"));
  }

  void ProgressText_data() {
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    // With no image done there is no rate to work from, so the counts stand alone.
    QTest::newRow("nothing done") << 0 << 100 << 0.5 << "0/100";
    // 25 images in 5 seconds make 5.0 a second, and the 75 left take another 15 seconds.
    QTest::newRow("running") << 25 << 100 << 5.0 << "25/100  5.0 images/s  0:15 left";
    // At one image a second the 3999 left take 3999 seconds, which is 1 hour, 6 minutes and 39
    // seconds.
    QTest::newRow("hours left") << 1 << 4000 << 1.0 << "1/4000  1.0 images/s  1:06:39 left";
    // 100 images in 8 seconds make 12.5 a second; with nothing left the remaining time is dropped.
    QTest::newRow("done") << 100 << 100 << 8.0 << "100/100  12.5 images/s";
  }

  void ProgressText() {
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(double, seconds);
    QFETCH(QString, text);
    // The leading colons reach the free function, which this slot's own name would otherwise hide.
    QCOMPARE(::ProgressText(done, total, seconds), text);
  }

 private:
  // Joins names to the temporary folder without creating anything, so subfolders have to be made
  // with mkpath first.
  QString Path(const QString& relative) const { return dir_.filePath(relative); }

  // Deleted with its contents when the test object goes away. Creating it can fail, which is why
  // initTestCase checks it first.
  QTemporaryDir dir_;
  // The same text as in layers.json, kept so that tests can compare against it without reading the
  // file.
  QString layers_json_;
};

// Supplies main. The class is declared in a .cpp file, so its generated meta-object code has to be
// included below, after the class.
QTEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
