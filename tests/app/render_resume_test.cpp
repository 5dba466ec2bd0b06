// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// Batches that are run again: the manifest of --resume, --dry-run, and the shares of --shard.
#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "batch/render_manifest.h"
#include "cli_fixtures.h"

namespace {

// Runs the render command on a fresh folder of small photos and checks what was written, skipped
// or only foretold. Each test starts from the folder and layer list that init makes, and Render
// adds the arguments the runs share. Statuses turns the JSON lines of a run into a map by file
// name, which the tests then count by status. Tests of the manifest run once with --resume first,
// since the helpers that edit the manifest need the file that run leaves. The expected lists name
// p0 to p4, so they change with this number.
constexpr int kPhotos = 5;

// The statuses of a --progress json run by input file name: "written", "skipped done", ...
QHash<QString, QString> Statuses(const QString& out) {
  // Keyed by the bare file name: two lines for one name would leave a single entry, which the size
  // checks would show as one too few.
  QHash<QString, QString> statuses;
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
    // A line that is no JSON gives an empty object and lands under the empty name, so it raises
    // the size instead of passing unseen.
    const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
    QString status = object.value("status").toString();
    // A status "skipped" with the reason "done" becomes "skipped done", while a line without a
    // reason keeps the bare status.
    if (object.contains("reason")) status += ' ' + object.value("reason").toString();
    statuses.insert(QFileInfo(object.value("input").toString()).fileName(), status);
  }
  return statuses;
}

}  // namespace

class RenderResumeTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test and every data row. Replacing dir_ deletes the folder of
  // the row before, so no outputs or manifest carry over.
  void init() {
    dir_.emplace();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkpath("in"));
    // One digit per name keeps the text order equal to the number order; an eleventh photo, p10,
    // would sort before p2.
    for (int i = 0; i < kPhotos; ++i) {
      QVERIFY(Photo(64, 48, i).save(Path(QStringLiteral("in/p%1.png").arg(i))));
    }
    WriteLayers(QStringLiteral("mark"));
  }

  // After a whole run, a rerun with --resume renders only what the change touched.
  void RendersOnlyWhatChanged_data() {
    // The change is a function taking the test object because the rows are built before init has
    // made the folder they will run in; a path worked out here would be wrong.
    QTest::addColumn<std::function<void(RenderResumeTest&)>>("change");
    QTest::addColumn<QStringList>("extra");  // arguments of the rerun
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("problem");  // part of stderr; empty: none is told
    using Test = RenderResumeTest;
    const QStringList all = {"p0.png", "p1.png", "p2.png", "p3.png", "p4.png"};
    QTest::newRow("nothing") << std::function([](Test&) {}) << QStringList() << QStringList()
                             << QString();
    QTest::newRow("output deleted")
        << std::function([](Test& t) { QVERIFY(QFile::remove(t.Path("out/p1.png"))); })
        << QStringList() << QStringList{"p1.png"} << QString();
    // The output exists but has only five bytes, and the rerun must write over it, although
    // without --resume an existing output is kept.
    QTest::newRow("output of another size")
        << std::function([](Test& t) { QVERIFY(WriteFile(t.Path("out/p2.png"), "short")); })
        << QStringList() << QStringList{"p2.png"} << QString();
    QTest::newRow("input changed") << std::function([](Test& t) {
      QVERIFY(Photo(64, 48, 9).save(t.Path("in/p3.png")));
      QFile file(t.Path("in/p3.png"));
      // ReadWrite keeps the content, and setFileTime needs the file to be open.
      QVERIFY(file.open(QIODevice::ReadWrite));
      // A minute ahead is sure to differ from the first photo's time, even if both saves fall
      // within one tick of the file system's clock.
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                               QFileDevice::FileModificationTime));
    }) << QStringList() << QStringList{"p3.png"}
                                   << QString();
    QTest::newRow("another list") << std::function([](Test& t) {
      t.WriteLayers(QStringLiteral("other"));
    }) << QStringList() << all << QString();
    // Nothing in the folder changes here; the added option alone makes all five outputs out of
    // date.
    QTest::newRow("another option")
        << std::function([](Test&) {}) << QStringList{"--strip-metadata"} << all << QString();
    QTest::newRow("line cut short by a kill") << std::function([](Test& t) {
      // The photo's own line goes first, so that the damaged line is all that is left of p4 and it
      // has to be rendered.
      t.DropManifestLine("p4.png");
      QFile file(t.ManifestPath());
      // The helper ends the kept lines with a newline, so this piece stands on a line of its own.
      // It gets no newline itself, and the rerun must pass over it without a message.
      QVERIFY(file.open(QIODevice::Append));
      file.write("{\"input\":\"");
    }) << QStringList() << QStringList{"p4.png"}
                                              << QString();
    QTest::newRow("line not JSON") << std::function([](Test& t) {
      t.DropManifestLine("p4.png");
      QVERIFY(t.AppendToManifest("not json\n"));
    }) << QStringList() << QStringList{"p4.png"}
                                   << "a line is no manifest line";
    QTest::newRow("line naming a file elsewhere") << std::function([](Test& t) {
      const QByteArray line = t.DropManifestLine("p4.png");
      // The quote before the name limits the replacement to a value that is exactly p4.png; the
      // input path ending in /in/p4.png stays. The copy is needed because replace works in place.
      QVERIFY(t.AppendToManifest(QByteArray(line).replace("\"p4.png\"", "\"../p4.png\"") + '\n'));
    }) << QStringList() << QStringList{"p4.png"} << "names a file outside the output folder";
    QTest::newRow("manifest far too large") << std::function([](Test& t) {
      QFile file(t.ManifestPath());
      QVERIFY(file.open(QIODevice::ReadWrite));
      // One byte over the limit. The good lines are still at the front, yet all five photos are
      // expected again, so nothing of the file may be used.
      QVERIFY(file.resize(kMaxManifestBytes + 1));
    }) << QStringList() << all << "larger than 64 MB";
  }

  // Three runs share one folder: the first fills it, the second must redo just the listed photos,
  // the third must find all done. With p1.png deleted, the second run gives one written and four
  // skipped.
  void RendersOnlyWhatChanged() {
    QFETCH(std::function<void(RenderResumeTest&)>, change);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, written);
    QFETCH(QString, problem);
    const CommandRun first = Render({"--resume"});
    QCOMPARE(first.status, 0);
    QCOMPARE(Statuses(first.out).keys(QStringLiteral("written")).size(), kPhotos);
    change(*this);
    // A failed QVERIFY inside the change returns from that function alone, so the test has to stop
    // here or it would go on with a half-made change.
    if (QTest::currentTestFailed()) return;

    const CommandRun rerun = Render(QStringList{"--resume"} + extra);
    QVERIFY2(rerun.status == 0, qPrintable(rerun.err));
    const QHash<QString, QString> statuses = Statuses(rerun.out);
    QCOMPARE(statuses.size(), kPhotos);
    QStringList rendered = statuses.keys(QStringLiteral("written"));
    // A QHash gives its keys in no fixed order.
    rendered.sort();
    QCOMPARE(rendered, written);
    QCOMPARE(statuses.keys(QStringLiteral("skipped done")).size(), kPhotos - written.size());
    if (problem.isEmpty()) {
      // With no problem expected, the error output may not even mention the manifest's name.
      QVERIFY2(!rerun.err.contains(ManifestFileName({})), qPrintable(rerun.err));
    } else {
      QVERIFY2(rerun.err.contains(problem), qPrintable(rerun.err));
    }
    // And now everything is done.
    const QHash<QString, QString> third = Statuses(Render(QStringList{"--resume"} + extra).out);
    QCOMPARE(third.keys(QStringLiteral("skipped done")).size(), kPhotos);
  }

  // A caption's {counter} is the photo's place among all inputs: a photo added before others
  // renumbers them, and they are rendered again with their new numbers.
  void ACaptionFilledInAnewIsRenderedAgain() {
    WriteLayers(QStringLiteral("No. {counter}"), true);
    const CommandRun first = Render({"--resume"});
    QVERIFY2(first.status == 0, qPrintable(first.err));
    QVERIFY(Photo(64, 48, 7).save(Path("in/p2a.png")));  // between p2 and p3
    QStringList rendered = Statuses(Render({"--resume"}).out).keys(QStringLiteral("written"));
    rendered.sort();
    // p0 to p2 keep their numbers, p2a takes the one p3 had, and p3 and p4 move up by one: three
    // of the six photos are written.
    QCOMPARE(rendered, QStringList({"p2a.png", "p3.png", "p4.png"}));
  }

  // Shards writing into one folder keep a manifest each, and each rerun finds its own done.
  void ShardsKeepTheirOwnManifests() {
    int written = 0;
    for (const char* shard : {"0/2", "1/2"}) {
      const CommandRun run = Render({"--resume", "--shard", shard});
      QCOMPARE(run.status, 0);
      written += Statuses(run.out).keys(QStringLiteral("written")).size();
    }
    QCOMPARE(written, kPhotos);
    QVERIFY(QFile::exists(Path("out/.imarok-manifest-0-of-2.jsonl")));
    QVERIFY(QFile::exists(Path("out/.imarok-manifest-1-of-2.jsonl")));
    int done = 0;
    for (const char* shard : {"0/2", "1/2"}) {
      done += Statuses(Render({"--resume", "--shard", shard}).out)
                  .keys(QStringLiteral("skipped done"))
                  .size();
    }
    // Had the second shard replaced the first one's manifest, the first shard would find nothing
    // done and the sum would fall short of five.
    QCOMPARE(done, kPhotos);
  }

  // Without --resume an existing output is kept and reported, as before, with its reason.
  void ExistingOutputsKeepTheirReason() {
    QCOMPARE(Render({}).status, 0);
    const CommandRun rerun = Render({});
    // Outputs skipped because they exist make the status 1, unlike those skipped as done, which
    // leave it 0.
    QCOMPARE(rerun.status, 1);
    QCOMPARE(Statuses(rerun.out).keys(QStringLiteral("skipped exists")).size(), kPhotos);
  }

  // A dry run names each input's output, share and fate, and touches nothing.
  void DryRunWritesNothing() {
    // The share 0/1 is the whole batch, so the dry run below, given no --shard, must still find
    // these outputs done.
    QCOMPARE(Render({"--resume", "--shard", "0/1"}).status, 0);
    QVERIFY(QFile::remove(Path("out/p0.png")));
    const QByteArray manifest = ReadFile(ManifestPath());
    const CommandRun json = Render({"--resume", "--dry-run", "--out", Path("out")});
    QCOMPARE(json.status, 0);
    const QHash<QString, QString> statuses = Statuses(json.out);
    // A dry run reports "written" for what it would write; the check further down shows that the
    // file is not there.
    QCOMPARE(statuses.value("p0.png"), QStringLiteral("written"));
    QCOMPARE(statuses.keys(QStringLiteral("skipped done")).size(), kPhotos - 1);
    QVERIFY(json.out.contains("\"dry_run\":true"));
    QVERIFY(json.out.contains("\"share\":\"0/1\""));
    QVERIFY(!QFile::exists(Path("out/p0.png")));
    QCOMPARE(ReadFile(ManifestPath()), manifest);

    // Plain lines, and a folder that is never made; a layer that a photo cuts is named.
    WriteLayers(QStringLiteral("far off"), false, 60);
    // The photos are 64 pixels wide and the text starts at x = 60, so 4 columns are left for it
    // and layer 1 must be named. Render is not used because it asks for JSON.
    const CommandRun lines = Run({"render", "--layers", Path("layers.json"), Path("in/p1.png"),
                                  "--out", Path("never"), "--dry-run"});
    QCOMPARE(lines.status, 0);
    QVERIFY2(lines.out.startsWith(Path("in/p1.png") + " -> " + Path("never/p1.png") +
                                  " (share 0/1): write: layer 1"),
             qPrintable(lines.out));
    QVERIFY(!QFileInfo::exists(Path("never")));
  }

 private:
  QString Path(const QString& relative) const { return dir_->filePath(relative); }
  QString ManifestPath() const { return Path("out/" + ManifestFileName({})); }

  void WriteLayers(const QString& text, bool template_layer = false, int x = 4) {
    QString layer = TextLayerJson(1, text, x, 4);
    // Goes in before the closing brace, so the layer must be an object with at least one member:
    // {"a":1} becomes {"a":1,"PicE_Template":"1"}.
    if (template_layer) layer.insert(layer.size() - 1, ",\"PicE_Template\":\"1\"");
    QVERIFY(WriteFile(Path("layers.json"), LayerListJson({layer}).toUtf8()));
  }

  CommandRun Render(const QStringList& extra) {
    QStringList arguments = {
        "render", "--layers", Path("layers.json"), Path("in"), "--progress", "json", "-j", "1"};
    // A test that passes its own --out does not get a second one.
    if (!extra.contains("--out")) arguments << "--out" << Path("out");
    return Run(arguments + extra);
  }

  // Removes the manifest's line of the input named so (the lines come in the order the outputs
  // were written); returns it.
  QByteArray DropManifestLine(const QString& input) {
    // Stays empty when no line matches; an empty result also stands for a failed write.
    QByteArray dropped;
    QByteArray kept;
    for (const QByteArray& line : ReadFile(ManifestPath()).split('\n')) {
      if (line.isEmpty()) continue;
      // The folder before the name and the quote after it keep the match to the whole file name at
      // the end of the input path.
      if (line.contains("/in/" + input.toUtf8() + '"')) {
        dropped = line;
      } else {
        kept += line + '\n';
      }
    }
    if (!WriteFile(ManifestPath(), kept)) return {};
    return dropped;
  }

  bool AppendToManifest(const QByteArray& bytes) {
    QFile file(ManifestPath());
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
  }

  std::optional<QTemporaryDir> dir_;
};

QTEST_MAIN(RenderResumeTest)
#include "render_resume_test.moc"
