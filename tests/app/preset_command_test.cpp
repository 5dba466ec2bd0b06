// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "batch/preset.h"
#include "cli_fixtures.h"
#include "exchange/layer_json.h"

namespace {

// A preset file's text: the layer list with `output` (a JSON object text) as "Output", if any.
QByteArray PresetText(const QString& layers, const QString& output = QString()) {
  QString text = layers;
  if (!output.isEmpty()) {
    // Takes off the root object's closing brace so the new member lands inside it. The list text
    // must therefore end in that brace, with no line break after it: `{"PicCfg":…}` with
    // `{"format":"png"}` becomes `{"PicCfg":…,"Output":{"format":"png"}}`.
    text.chop(1);
    text += QStringLiteral(",\"Output\":") + output + u'}';
  }
  return text.toUtf8();
}

}  // namespace

// Tests the preset functions directly and through the `presets`, `json` and `render` commands. One
// temporary folder serves the whole run: initTestCase() puts a preset folder, a photo and the
// preset "shop" in it, and later tests read them. Tests that write presets there use other names,
// so "shop" stays as it was made. The rows of a `_data` function feed the test of the same name,
// one call for each row.
class PresetCommandTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once, before the first test; a check that fails here keeps the tests from
  // running.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // Presets live under $XDG_DATA_HOME: the test's own.
    qputenv("XDG_DATA_HOME", Path("data").toUtf8());
    // Two levels of escapes: the four backslashes in the source are two in the JSON text, which
    // stand for one in the path, D:\pics\logo.png.
    layers_ =
        LayerListJson({TextLayerJson(1, QStringLiteral("Imarok"), 3, 4),
                       PictureLayerJson(2, QStringLiteral("D:\\\\pics\\\\logo.png"), 5, 6, 50)});
    // PresetFolder() follows the variable set above, so the order matters: asked earlier, it would
    // give the folder of whoever runs the tests.
    QVERIFY(QDir().mkpath(PresetFolder()));
    QVERIFY(Photo(40, 30, 1).save(Path("in.png")));
    // The picture lies beside the preset, not where the list names it.
    QVERIFY(Photo(8, 8, 2).save(QDir(PresetFolder()).filePath("logo.png")));
    // Written as plain text, not with WritePreset(), so the tests that read "shop" do not depend
    // on the writer.
    QVERIFY(WriteFile(PresetPath("shop"),
                      PresetText(layers_, R"({"format":"jpg","quality":80,"suffix":"_shop",
                                             "strip-gps":true})")));
  }

  // The name becomes the file's name as it stands, the space included, with ".json" after it.
  void FolderFollowsXdgDataHome() {
    QCOMPARE(PresetFolder(), Path("data") + "/imarok/presets");
    QCOMPARE(PresetPath("a b"), Path("data") + "/imarok/presets/a b.json");
  }

  // The rows sit on both sides of each limit: 1 to 100 characters, at most 200 bytes, no separator
  // or control character, no dot in front.
  void Names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("plain") << "shop" << true;
    QTest::newRow("spaces and CJK") << QStringLiteral("客户 proofs") << true;
    QTest::newRow("a dot inside") << "v1.2" << true;
    // 100 one-byte characters are also 100 bytes, so this row meets the character limit and stays
    // well below the byte limit.
    QTest::newRow("100 characters") << QString(100, 'a') << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("101 characters") << QString(101, 'a') << false;
    // 67 characters of 3 bytes each: within 100 characters, beyond 200 bytes.
    QTest::newRow("201 bytes") << QString(67, QChar(0x5370)) << false;
    QTest::newRow("slash") << "a/b" << false;
    // One backslash once the source's escape is read; it is refused on every platform, not just
    // where it separates folders.
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("control") << "a\tb" << false;
    // A dot in front would make a hidden file, which the listing leaves out (see ListsPresets); a
    // dot further in, as in "v1.2", does no harm.
    QTest::newRow("leading dot") << ".hidden" << false;
    QTest::newRow("dot dot") << ".." << false;
  }

  void Names() {
    QFETCH(QString, name);
    QFETCH(bool, allowed);
    // No value means no problem, so an allowed name must give an empty optional and a refused one
    // a text.
    QCOMPARE(!PresetNameProblem(name).has_value(), allowed);
  }

  // Each refusal is compared as the beginning of the message, so a row may stop before the part
  // that lists what is allowed.
  void ReadsOutput_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("refusal");  // empty: read
    // An empty text makes PresetText() add no member at all: a bare layer list is a valid preset.
    QTest::newRow("none") << ""
                          << "";
    QTest::newRow("every option")
        << R"({"format":"webp","quality":"same","subsampling":"420","suffix":"_x",)"
           R"("strip-gps":false,"strip-metadata":true})"
        << "";
    // A number in quotes is taken like a number; a text that is no number is refused, as "best" is
    // in ListsPresets.
    QTest::newRow("quality as text") << R"({"quality":"85"})"
                                     << "";
    QTest::newRow("name") << R"({"name":"{name}_{counter:1:3}"})"
                          << "";
    QTest::newRow("bad name") << R"({"name":"{nam}"})"
                              << "\"Output\": \"name\" ";
    // One unknown key refuses the whole object, although "format" beside it is valid.
    QTest::newRow("unknown option") << R"({"format":"png","jobs":4})"
                                    << "\"Output\" holds an unknown option \"jobs\"";
    QTest::newRow("bad format") << R"({"format":"gif"})"
                                << "\"Output\": \"format\" must be png, jpg, webp, tiff or same";
    QTest::newRow("quality too high") << R"({"quality":101})"
                                      << "\"Output\": \"quality\" must be a number from 0 to 100";
    QTest::newRow("bad subsampling") << R"({"subsampling":"411"})"
                                     << "\"Output\": \"subsampling\" must be 444, 422 or 420";
    QTest::newRow("switch as text") << R"({"strip-gps":"yes"})"
                                    << "\"Output\": \"strip-gps\" must be true or false";
    QTest::newRow("suffix as number") << R"({"suffix":3})"
                                      << "\"Output\": \"suffix\" must be a text";
    QTest::newRow("not an object") << R"(["png"])"
                                   << "\"Output\" must be an object";
  }

  void ReadsOutput() {
    QFETCH(QString, output);
    QFETCH(QString, refusal);
    const Result<PresetOutput> read = ReadPresetOutput(PresetText(layers_, output));
    QCOMPARE(read.Ok(), refusal.isEmpty());
    // The reason is read just when reading failed; the check above has already settled whether it
    // should have.
    if (!read) QVERIFY2(read.Why().detail.startsWith(refusal), qPrintable(read.Why().detail));
  }

  // A preset written by the window reads back as the same list and the same options.
  void WritesAndReadsBack() {
    // WritePreset() takes parsed rows, so the list goes from text to rows and back to text before
    // it is compared.
    const Result<QVector<LayerRow>> rows = ParseLayerJson(layers_);
    QVERIFY(rows);
    RenderOptions options;
    options.format = ImageFormat::kWebp;
    options.encoding.quality = 70;
    options.encoding.subsampling = ChromaSubsampling::k422;
    options.suffix = QStringLiteral("_客户");
    options.encoding.metadata.strip_metadata = true;
    QVERIFY(WritePreset(QStringLiteral("round trip"), *rows, options));
    // The file's own bytes are needed for the check below. "Output" goes in before the root's
    // closing brace, so the list text must match without its last character.
    const QByteArray bytes = ReadFile(PresetPath("round trip"));
    // The layer JSON as `imarok json` prints it comes first, unchanged.
    QVERIFY(bytes.startsWith(LayerJsonText(*rows).chopped(1).toUtf8()));
    // The same file serves as a plain layer file: `json` prints its list and leaves "Output" out.
    QCOMPARE(Run({"json", PresetPath("round trip")}).out, LayerJsonText(*rows) + '\n');
    const Result<PresetOutput> output = ReadPresetOutput(bytes);
    QVERIFY(output);
    RenderOptions back;
    // The callback answers false for whatever option it is asked about, and the checks below
    // expect each written option to arrive in `back`.
    ApplyPresetOutput(*output, back, [](const QString&) { return false; });
    QCOMPARE(back.format, options.format);
    QCOMPARE(back.encoding.quality, options.encoding.quality);
    QCOMPARE(back.encoding.subsampling, options.encoding.subsampling);
    QCOMPARE(back.suffix, options.suffix);
    QCOMPARE(back.encoding.metadata.strip_metadata, true);
    // strip_gps was left unset above; stripping all metadata must not turn this switch on as well.
    QCOMPARE(back.encoding.metadata.strip_gps, false);

    // The name begins with a dot and holds a slash, so it is refused before it can lead out of the
    // preset folder.
    QVERIFY(!WritePreset(QStringLiteral("../escape"), *rows, std::nullopt));
    QVERIFY(DeletePreset(QStringLiteral("round trip")));
    QVERIFY(!QFile::exists(PresetPath("round trip")));
  }

  // The preset gives the list and its output options; the command line wins; the outputs are
  // the bytes render writes with the same options given by hand.
  void RendersWithPreset() {
    // The PNG input comes out as "in" + "_shop" + ".jpg": both suffix and format are the preset's.
    CommandRun run = Run({"render", "--preset", "shop", Path("in.png"), "--out", Path("p")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(FilesIn(Path("p")), QStringList{"in_shop.jpg"});
    QVERIFY(WriteFile(Path("shop.json"), ReadFile(PresetPath("shop"))));
    // The list names the picture by a Windows path, so it must lie beside the copied layer file
    // too, as it does beside the preset.
    QVERIFY(QFile::copy(QDir(PresetFolder()).filePath("logo.png"), Path("logo.png")));
    run = Run({"render", "--layers", Path("shop.json"), Path("in.png"), "--out", Path("h"),
               "--format", "jpg", "--quality", "80", "--suffix", "_shop", "--strip-gps"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(ReadFile(Path("p/in_shop.jpg")), ReadFile(Path("h/in_shop.jpg")));

    run = Run({"render", "--preset", "shop", Path("in.png"), "--out", Path("w"), "--suffix", "_own",
               "--format", "png"});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(FilesIn(Path("w")), QStringList{"in_own.png"});
  }

  // Status 2 is for a wrong command line, 1 for a preset that cannot be loaded. RefusesPreset()
  // fills in {in} and {dir}.
  void RefusesPreset_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file");  // written as the preset "bad" first, when given
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    const QStringList out{"{in}", "--out", "{dir}/r"};
    // No test writes l.json, so the refusal has to come from the two options being given together,
    // not from reading the file.
    QTest::newRow("with --layers")
        << QStringList{"--preset", "shop", "--layers", "{dir}/l.json"} + out << QByteArray() << 2
        << "Give either --layers or --preset, not both.";
    QTest::newRow("bad name") << QStringList{"--preset", "../shop"} + out << QByteArray() << 2
                              << "--preset: a preset's name cannot begin with \".\".";
    QTest::newRow("missing") << QStringList{"--preset", "nowhere"} + out << QByteArray() << 1
                             << "preset \"nowhere\": no such preset in ";
    QTest::newRow("unknown option")
        << QStringList{"--preset", "bad"} + out
        << PresetText(LayerListJson({TextLayerJson(1, "x", 1, 1)}), R"({"resize":"long:9"})") << 1
        << "preset \"bad\": \"Output\" holds an unknown option \"resize\"";
    QTest::newRow("no layer list")
        << QStringList{"--preset", "bad"} + out << QByteArray(R"({"Output":{}})") << 1
        << "the root holds no \"PicCfg\" object";
  }

  void RefusesPreset() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QString, says);
    // Rows without a text leave the folder as it is; each row that names "bad" brings its own
    // text, which replaces the one before.
    if (!file.isEmpty()) QVERIFY(WriteFile(PresetPath("bad"), file));
    arguments.replaceInStrings("{in}", Path("in.png"));
    arguments.replaceInStrings("{dir}", Path(""));
    const CommandRun run = Run(QStringList{"render"} + arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
    // A refusal comes before any output is prepared: even the output folder is not made.
    QVERIFY(!QFile::exists(Path("r")));
  }

  // Every preset is listed: what it holds, or why it cannot be loaded.
  void ListsPresets() {
    // A folder of its own keeps the exact count below apart from presets that other tests leave in
    // the preset folder.
    const QString folder = Path("listed");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(WriteFile(folder + "/shop.json", PresetText(layers_, R"({"format":"jpg","quality":85,
                                                                    "strip-gps":true})")));
    QVERIFY(WriteFile(folder + "/plain.json",
                      PresetText(LayerListJson({TextLayerJson(1, "x", 1, 1)}))));
    QVERIFY(WriteFile(folder + "/broken.json", "{\"PicCfg\":"));
    QVERIFY(WriteFile(folder + "/odd.json", PresetText(layers_, R"({"quality":"best"})")));
    QVERIFY(WriteFile(folder + "/.hidden.json", PresetText(layers_)));
    QVERIFY(WriteFile(folder + "/notes.txt", "not a preset"));
    const QVector<PresetEntry> presets = ListPresets(folder);
    QStringList lines;
    for (const PresetEntry& preset : presets) {
      lines << preset.name + ": " +
                   (preset.problem.isEmpty() ? preset.summary : "! " + preset.problem);
    }
    // Six files give four entries: the hidden one and the .txt are passed over, the two faulty
    // ones are kept with their problem. The count is checked first because the lines below index
    // into the list, which is sorted by name.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].startsWith("broken: ! not a layer list"), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("odd: ! \"Output\": \"quality\" must be a number from 0 to "
                                      "100, or same"));
    QCOMPARE(lines[2], QStringLiteral("plain: 1 layer"));
    QCOMPARE(lines[3], QStringLiteral("shop: 2 layers, jpg, quality 85, no GPS"));

    const CommandRun run = Run({"presets"});
    QCOMPARE(run.status, 0);
    // With MultilineOption ^ and $ match at each line, so other presets may be listed around
    // "shop"; " +" allows for the padding of the name column.
    QVERIFY2(run.out.contains(
                 QRegularExpression("^shop +2 layers, jpg, quality 80, suffix _shop, no GPS$",
                                    QRegularExpression::MultilineOption)),
             qPrintable(run.out));
    QCOMPARE(Run({"presets", "--names"}).out.split('\n').contains("shop"), true);
  }

 private:
  QString Path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  // Set once in initTestCase() and just read after that.
  QString layers_;
};

// Q_OBJECT in a .cpp file needs the moc output included at the end, after the class is complete.
QTEST_MAIN(PresetCommandTest)
#include "preset_command_test.moc"
