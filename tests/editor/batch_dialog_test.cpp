// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/batch_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cerrno>

#include "../app/cli_fixtures.h"
#include "../app/full_disk.h"
#include "document/build_pass_input.h"
#include "editor/batch_paths.h"
#include "editor/batch_preview.h"
#include "editor/settings_store.h"
#include "engine/failure.h"
#include "exchange/layer_file.h"
#include "recording_message_sink.h"
#include "window_harness.h"

namespace {

/// Answers the batch window's path requests from its fields.
class FakeBatchPaths : public BatchPathChooser {
 public:
  // Both requests ignore their arguments and give the same answer until a test changes the field,
  // so clicking the button twice offers the same files twice.
  QStringList ChooseFiles(const QString&, const QString&) override { return files; }
  QString ChooseFolder(const QString&, const QString&) override { return folder; }
  // Left empty, this is the answer of a user who chose nothing.
  QStringList files;
  QString folder;
};

/// A batch window over a layer list read from a layer file, with fakes, and a folder of photos.
struct BatchHarness {
  // The dialog gets a function, not a copy of the list: it reads `rows` anew on each call, so a
  // test may fill or clear them after construction. Without a `store` the harness's own settings
  // are used; passing one lets two windows share their options.
  explicit BatchHarness(SettingsStore* store = nullptr)
      : dialog([this] { return rows; }, paths, messages, store ? *store : settings, nullptr) {}

  // Looks a child up by object name and type; the result is null when either does not match, and
  // the callers that dereference it rely on the name being right.
  template <typename T = QWidget>
  T* Find(const char* name) const {
    return dialog.findChild<T*>(QLatin1String(name));
  }
  // Acts as a user's click does: a disabled button ignores it.
  void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }
  QString Path(const QString& name) const { return folder.filePath(name); }
  /// Writes the layer file (a text layer) and takes its rows as the window's list.
  QString WriteLayers() {
    const QString path = Path(QStringLiteral("layers.json"));
    WriteFile(path, LayerListJson({TextLayerJson(1, QStringLiteral("Imarok"), 10, 12)}).toUtf8());
    // The result is dereferenced unchecked, so the JSON written above must be readable as a layer
    // file.
    rows = *ReadLayerFile(path, LayerFileEncoding::kUnicode);
    return path;
  }
  /// `count` photos in a folder of their own; its path.
  QString WritePhotos(int count, const QSize& size = QSize(160, 120)) {
    QDir(folder.path()).mkpath(QStringLiteral("in"));
    // Even numbers become PNG and odd ones JPEG, so a batch of two or more covers both: 0 gives
    // p00.png, 1 gives p01.jpg. The two-digit padding keeps name order equal to number order,
    // which tests that expect a certain photo at a certain place depend on.
    for (int i = 0; i < count; ++i) {
      Photo(size.width(), size.height(), i)
          .save(Path(QStringLiteral("in/p%1.%2")
                         .arg(i, 2, 10, QLatin1Char('0'))
                         .arg(i % 2 ? "jpg" : "png")));
    }
    return Path(QStringLiteral("in"));
  }
  // Runs one batch from start to end through the window's own controls. The old inputs are cleared
  // first, so the batch holds just `inputs`, and the call returns once the dialog is idle, also
  // when the start was refused. Options such as format or suffix must be set before it.
  void Run(const QStringList& inputs, const QString& out) {
    paths.files = inputs;
    Find<QListWidget>("batchInputs")->clear();
    Click("batchAddFiles");
    Find<QLineEdit>("batchOutput")->setText(out);
    Click("batchStart");
    dialog.WaitForIdle();
  }
  // The texts of one results column, top to bottom. The tests use column 0 for the input's path, 2
  // for its state and 3 for the reason of a failure. Each cell must hold an item, as its text is
  // read unchecked.
  QStringList Column(int column) const {
    QStringList cells;
    const auto* results = Find<QTableWidget>("batchResults");
    for (int row = 0; row < results->rowCount(); ++row) cells << results->item(row, column)->text();
    return cells;
  }

  /// The preview's thumbnails, in order.
  QList<QToolButton*> Thumbs() const {
    return dialog.findChildren<QToolButton*>(QStringLiteral("batchThumb"));
  }
  /// True once `count` thumbnails show, each drawn.
  bool Drawn(int count) const {
    // The list is taken once, so the count and the icons are judged on the same set of buttons.
    const QList<QToolButton*> thumbs = Thumbs();
    return thumbs.size() == count && std::all_of(thumbs.begin(), thumbs.end(), [](auto* thumb) {
             return !thumb->icon().isNull();
           });
  }

  // Changing these does not by itself tell the dialog; a test that wants the preview redrawn calls
  // LayersChanged() afterwards.
  QVector<LayerRow> rows;
  FakeBatchPaths paths;
  RecordingMessageSink messages;
  MemorySettingsStore settings;
  QTemporaryDir folder;
  // Declared last so that it is built after the members it refers to and destroyed before them.
  // Moved further up, it would outlive its settings, messages and paths.
  BatchDialog dialog;
};

}  // namespace

// Tests of the batch window, most of them on a BatchHarness of their own with a fresh temporary
// folder. Where files are written, the measure is the command line: the same layers and photos go
// through `render`, and both outputs must agree byte for byte.
class BatchDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void HasItsControls() {
    BatchHarness h;
    QCOMPARE(h.dialog.objectName(), QStringLiteral("batchDialog"));
    QCOMPARE(h.dialog.windowTitle(), QStringLiteral("批量处理"));
    for (const char* name : {"batchAddFiles", "batchAddFolder", "batchRemove", "batchChooseOutput",
                             "batchStart", "batchCancel", "batchOpenOutput"}) {
      // The name is passed as the message, so a failure says which of the buttons is absent.
      QVERIFY2(h.Find<QAbstractButton>(name), name);
    }
    QCOMPARE(h.Find<QAbstractButton>("batchStart")->text(), QStringLiteral("开始"));
    QCOMPARE(h.Find<QAbstractButton>("batchOpenOutput")->text(), QStringLiteral("打开输出文件夹"));
    QCOMPARE(h.Find<QComboBox>("batchFormat")->count(), 5);
    QVERIFY(h.Find<QProgressBar>("batchProgress"));
    QCOMPARE(h.Find<QTableWidget>("batchResults")->columnCount(), 4);
    QCOMPARE(h.Find<QSpinBox>("batchQuality")->text(), QStringLiteral("92"));
    // 0 is the lowest setting and shows as a word, not a number; it stands for the `--quality
    // same` that render takes.
    h.Find<QSpinBox>("batchQuality")->setValue(0);
    QCOMPARE(h.Find<QSpinBox>("batchQuality")->text(), QStringLiteral("same"));
  }

  void AddsAndRemovesInputs() {
    BatchHarness h;
    auto* inputs = h.Find<QListWidget>("batchInputs");
    h.paths.files = {QStringLiteral("/a.jpg"), QStringLiteral("/b.png")};
    h.Click("batchAddFiles");
    h.paths.folder = QStringLiteral("/photos");
    h.Click("batchAddFolder");
    h.Click("batchAddFiles");  // the same files again are not listed twice
    // Two files and one folder: the second click on add files offered both files again and added
    // neither. None of these paths needs to exist to be listed.
    QCOMPARE(inputs->count(), 3);
    inputs->item(0)->setSelected(true);
    h.Click("batchRemove");
    // Removing /a.jpg moves the others up, so /b.png is now at 0 and the folder at 1.
    QCOMPARE(inputs->item(0)->text(), QStringLiteral("/b.png"));
    QCOMPARE(inputs->item(1)->text(), QStringLiteral("/photos"));
  }

  void RemembersItsOptions() {
    MemorySettingsStore store;
    {
      // The inner scope destroys the first window before the second is built, so what the second
      // one knows can only have come through `store`.
      BatchHarness h(&store);
      h.paths.files = {QStringLiteral("/a.jpg")};
      h.Click("batchAddFiles");
      h.Find<QLineEdit>("batchOutput")->setText(QStringLiteral("/out"));
      h.Find<QComboBox>("batchFormat")->setCurrentIndex(2);
      h.Find<QSpinBox>("batchQuality")->setValue(75);
      h.Find<QLineEdit>("batchSuffix")->setText(QStringLiteral("_s"));
      h.Find<QCheckBox>("batchOverwrite")->setChecked(true);
      h.Find<QCheckBox>("batchStripGps")->setChecked(true);
      // An empty output folder makes the start below fail its check, so options are saved without
      // a batch being run on paths that do not exist.
      h.Find<QLineEdit>("batchOutput")->setText(QString());
      h.Click("batchStart");  // refused for want of a folder, remembered all the same
      QCOMPARE(h.messages.Messages().size(), 1);
    }
    BatchHarness h(&store);
    const RenderOptions options = h.dialog.Options();
    QCOMPARE(options.inputs, QStringList{QStringLiteral("/a.jpg")});
    // Index 2 of the format box, set in the first window, is JPEG.
    QCOMPARE(options.format, std::optional(ImageFormat::kJpeg));
    QCOMPARE(options.encoding.quality, std::optional(75));
    QCOMPARE(options.suffix, QStringLiteral("_s"));
    QVERIFY(options.overwrite);
    QVERIFY(options.encoding.metadata.strip_gps);
    // The unticked box must come back unticked: the two metadata options are kept apart.
    QVERIFY(!options.encoding.metadata.strip_metadata);
  }

  void WritesTheBytesRenderWrites_data() {
    // `format` is an index into the window's format box and must name the same format as
    // `--format` in the row's options; index 0 keeps each photo's own format and has no option.
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QStringList>("render_options");
    // The window's quality is always given; render's default keeps a JPEG's own coding.
    QTest::newRow("as input") << 0 << 92 << QStringList{"--quality", "92"};
    QTest::newRow("JPEG, quality 70, suffix, no GPS")
        << 2 << 70
        << QStringList{"--format", "jpg", "--quality", "70", "--suffix", "_s", "--strip-gps"};
    QTest::newRow("names from a pattern")
        << 1 << 92 << QStringList{"--format", "png", "--name", "{counter:1:3}_{name}"};
    QTest::newRow("WebP, same quality, no metadata")
        << 3 << 0 << QStringList{"--format",         "webp",     "--quality", "same",
                                 "--strip-metadata", "--suffix", "_s"};
  }
  void WritesTheBytesRenderWrites() {
    QFETCH(int, format);
    QFETCH(int, quality);
    QFETCH(QStringList, render_options);
    BatchHarness h;
    const QString layers = h.WriteLayers();
    const QString photos = h.WritePhotos(4);
    h.Find<QComboBox>("batchFormat")->setCurrentIndex(format);
    h.Find<QSpinBox>("batchQuality")->setValue(quality);
    // The remaining fields are set from the row's command-line options, so the window and render
    // get the same request from one list. An option that is absent clears its field or box.
    const bool suffixed = render_options.contains(QStringLiteral("--suffix"));
    h.Find<QLineEdit>("batchSuffix")->setText(suffixed ? QStringLiteral("_s") : QString());
    // The pattern is the element after `--name`; indexOf gives -1 when the option is absent, and
    // the field is then emptied.
    const qsizetype name = render_options.indexOf(QStringLiteral("--name"));
    h.Find<QLineEdit>("batchName")->setText(name >= 0 ? render_options[name + 1] : QString());
    h.Find<QCheckBox>("batchStripGps")->setChecked(render_options.contains("--strip-gps"));
    h.Find<QCheckBox>("batchStripMetadata")
        ->setChecked(render_options.contains("--strip-metadata"));
    h.Run({photos}, h.Path(QStringLiteral("window")));
    QVERIFY(h.messages.Messages().isEmpty());
    QCOMPARE(h.Find<QProgressBar>("batchProgress")->maximum(), 4);
    QCOMPARE(h.Find<QProgressBar>("batchProgress")->value(), 4);
    QCOMPARE(h.Column(2), QStringList(4, QStringLiteral("已写入")));

    // The leading `::` names the command-line helper, which runs render in its own output folder,
    // as opposed to the harness's Run, which drives the window.
    const CommandRun render = ::Run(QStringList{"render", "--layers", layers, photos, "--out",
                                                h.Path(QStringLiteral("render"))} +
                                    render_options);
    QCOMPARE(render.status, 0);
    const QStringList written = FilesIn(h.Path(QStringLiteral("window")));
    QCOMPARE(written, FilesIn(h.Path(QStringLiteral("render"))));
    // Without this count two empty folders would compare equal and the loop below would check
    // nothing.
    QCOMPARE(written.size(), 4);
    for (const QString& name : written) {
      QVERIFY2(ReadFile(h.Path("window/" + name)) == ReadFile(h.Path("render/" + name)),
               qPrintable(name));
    }
  }

  // Sub-folders, as render --recursive reads them and writes their tree.
  void WritesFolderTreesAsRender() {
    BatchHarness h;
    const QString layers = h.WriteLayers();
    const QString photos = h.WritePhotos(2);
    QVERIFY(QDir(photos).mkpath(QStringLiteral("sub")));
    // A photo that only a recursive run reaches, since it lies one level below the folder that is
    // given as input.
    QVERIFY(Photo(60, 40, 5).save(photos + QStringLiteral("/sub/s.png")));
    h.Find<QCheckBox>("batchRecursive")->setChecked(true);
    h.Run({photos}, h.Path(QStringLiteral("window")));
    QVERIFY(h.messages.Messages().isEmpty());
    // The quality is given because the window starts at 92 and passes it on, while render without
    // the option would keep a JPEG's own coding.
    const CommandRun render =
        ::Run({"render", "--layers", layers, photos, "--out", h.Path(QStringLiteral("render")),
               "--quality", "92", "--recursive"});
    QCOMPARE(render.status, 0);
    QCOMPARE(FilesIn(h.Path(QStringLiteral("window/sub"))), QStringList{"s.png"});
    QCOMPARE(ReadFile(h.Path(QStringLiteral("window/sub/s.png"))),
             ReadFile(h.Path(QStringLiteral("render/sub/s.png"))));
    QCOMPARE(FilesIn(h.Path(QStringLiteral("window"))), FilesIn(h.Path(QStringLiteral("render"))));
  }

  void ABrokenInputGetsItsRowAndTheBatchGoesOn() {
    BatchHarness h;
    h.WriteLayers();
    const QString photos = h.WritePhotos(2);
    WriteFile(h.Path(QStringLiteral("in/broken.jpg")), QByteArray("not a photo"));
    // The first 400 bytes of a real JPEG: it begins like a photo but breaks off, unlike
    // broken.jpg, which is no image from its first byte.
    WriteFile(h.Path(QStringLiteral("in/cut.jpg")),
              ReadFile(h.Path(QStringLiteral("in/p01.jpg"))).left(400));
    h.Run({photos, h.Path(QStringLiteral("gone.png"))}, h.Path(QStringLiteral("out")));
    // Two good photos, broken.jpg, cut.jpg and the listed gone.png make five rows: 2 written, 3
    // failed.
    QCOMPARE(h.Column(0).size(), 5);
    QCOMPARE(h.Column(2).count(QStringLiteral("已写入")), 2);
    QCOMPARE(h.Column(2).count(QStringLiteral("失败")), 3);
    QCOMPARE(FilesIn(h.Path(QStringLiteral("out"))).size(), 2);
    for (int row = 0; row < 5; ++row) {
      if (h.Column(2)[row] == QStringLiteral("失败")) QVERIFY(!h.Column(3)[row].isEmpty());
    }
  }

  // A photo deleted after the start gets its row; the rest are written.
  void AnInputThatVanishesGetsItsRow() {
    BatchHarness h;
    h.WriteLayers();
    // The folder is handed over through the files answer, which the window takes as it takes a
    // file. Sixteen large photos keep the batch busy long enough for the removal below to come
    // before p15 is read.
    h.paths.files = {h.WritePhotos(16, QSize(900, 700))};
    h.Click("batchAddFiles");
    h.Find<QLineEdit>("batchOutput")->setText(h.Path(QStringLiteral("out")));
    h.Click("batchStart");
    // The last photo in the batch's order is begun only after most others are done.
    QVERIFY(QFile::remove(h.Path(QStringLiteral("in/p15.jpg"))));
    h.dialog.WaitForIdle();
    QCOMPARE(h.Column(0).size(), 16);
    QCOMPARE(h.Column(2).count(QStringLiteral("已写入")), 15);
    // The row is looked up by its path, so the test does not depend on the order in which results
    // are listed.
    const int row = static_cast<int>(h.Column(0).indexOf(h.Path(QStringLiteral("in/p15.jpg"))));
    QCOMPARE(h.Column(2)[row], QStringLiteral("失败"));
    QCOMPARE(h.Column(3)[row], QStringLiteral("no such file"));
  }

  void AFolderThatCannotBeWrittenStopsWithTheReason_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("error");
    // On Linux nobody, not even root, can create a directory in /proc, so this row works whatever
    // user runs the test.
    QTest::newRow("not to be made") << QStringLiteral("/proc/imarok-out") << ENOENT;
    QTest::newRow("under a file") << QStringLiteral("layers.json/out") << ENOTDIR;
  }
  void AFolderThatCannotBeWrittenStopsWithTheReason() {
    QFETCH(QString, folder);
    QFETCH(int, error);
    BatchHarness h;
    h.WriteLayers();
    // The temporary folder exists only once the harness does, so the data row holds a relative
    // path that is completed here. layers.json must already have been written, as a plain file,
    // for the path beneath it to fail with ENOTDIR.
    if (QDir::isRelativePath(folder)) folder = h.Path(folder);
    h.Run({h.WritePhotos(1)}, folder);
    QCOMPARE(h.messages.Messages().size(), 1);
    QVERIFY(h.messages.Messages()[0].text.contains(folder));
    QVERIFY(h.messages.Messages()[0].text.endsWith(SystemErrorText(error)));
    QCOMPARE(h.Column(0).size(), 0);
    // The refused batch must leave the window ready for another start.
    QVERIFY(h.Find<QAbstractButton>("batchStart")->isEnabled());
  }

  // Writes that fail (here: beyond the process's file size limit, as on a full disk) stop the
  // batch with the system's reason, and no partial file is left.
  void AFullDiskStopsTheBatchWithTheReason() {
    BatchHarness h;
    h.WriteLayers();
    const QString photos = h.WritePhotos(16, QSize(900, 700));
    const QString out = h.Path(QStringLiteral("out"));
    FullDisk disk(out, 2000);
    // The limit begins only after the layer file and the photos are written, as it would hit them
    // too.
    disk.Begin();
    h.Run({photos}, out);
    // Lifted before the first check, because a failing QCOMPARE returns from the test at once and
    // would leave the limit in force for the tests that follow.
    disk.End();
    QCOMPARE(disk.Files(), QStringList());
    QCOMPARE(h.Column(2).count(QStringLiteral("已写入")), 0);
    QVERIFY(h.Column(2).size() < 16);  // stopped: not every photo was tried
    QCOMPARE(h.messages.Messages().size(), 1);
    QVERIFY2(h.messages.Messages()[0].text.endsWith(disk.Reason()),
             qPrintable(h.messages.Messages()[0].text));
    QVERIFY(h.Find<QLabel>("batchSummary")->text().startsWith(QStringLiteral("已停止")));
  }

  // A start names everything that is missing, and does not run.
  void AStartSaysWhatIsMissing_data() {
    QTest::addColumn<bool>("layers");
    QTest::addColumn<bool>("inputs");
    QTest::addColumn<bool>("output");
    QTest::addColumn<QStringList>("said");
    const QString no_layers = QStringLiteral("列表中没有图层，请先添加图层。");
    const QString no_inputs = QStringLiteral("请添加要处理的图片或文件夹。");
    const QString no_output = QStringLiteral("请选择输出文件夹。");
    QTest::newRow("no layers") << false << true << true << QStringList{no_layers};
    QTest::newRow("no inputs") << true << false << true << QStringList{no_inputs};
    QTest::newRow("no output folder") << true << true << false << QStringList{no_output};
    // All three reasons come in one message, in the order layers, inputs, output folder.
    QTest::newRow("nothing") << false << false << false
                             << QStringList{no_layers, no_inputs, no_output};
  }
  void AStartSaysWhatIsMissing() {
    QFETCH(bool, layers);
    QFETCH(bool, inputs);
    QFETCH(bool, output);
    QFETCH(QStringList, said);
    BatchHarness h;
    if (layers) h.WriteLayers();
    const QString photos = h.WritePhotos(1);
    // An empty list makes the chooser answer with no files, so the input list stays empty after
    // the click.
    h.Run(inputs ? QStringList{photos} : QStringList{},
          output ? h.Path(QStringLiteral("out")) : QString());
    QCOMPARE(h.messages.Messages().size(), 1);
    QCOMPARE(h.messages.Messages()[0].text, said.join(QLatin1Char('\n')));
    QCOMPARE(h.Column(0).size(), 0);
    // A refused start must not even create the output folder.
    QVERIFY(!QFileInfo::exists(h.Path(QStringLiteral("out"))));
  }

  void ShowsTheTimeLeft() {
    BatchHarness h;
    h.WriteLayers();
    h.paths.files = {h.WritePhotos(30, QSize(900, 700))};
    h.Click("batchAddFiles");
    h.Find<QLineEdit>("batchOutput")->setText(h.Path(QStringLiteral("out")));
    h.Click("batchStart");
    auto* left = h.Find<QLabel>("batchTimeLeft");
    // Every text the label showed while photos were left, however fast the batch runs.
    QStringList shown;
    // The label is read at each step of the progress bar, since polling it from the test could
    // miss every text of a fast batch. The lambda holds references to local variables, hence the
    // disconnect once the batch is over.
    const QMetaObject::Connection watch =
        QObject::connect(h.Find<QProgressBar>("batchProgress"), &QProgressBar::valueChanged,
                         [&] { shown << left->text(); });
    // This wait keeps the event loop running, so progress and label are updated while the batch
    // works.
    QTRY_VERIFY_WITH_TIMEOUT(!h.dialog.Running(), 60'000);
    h.dialog.WaitForIdle();
    QCoreApplication::processEvents();
    QObject::disconnect(watch);
    // Minutes of one or more digits, then two digits of seconds: "剩余约 0:07" matches, "剩余约 7" does
    // not.
    const QRegularExpression time_left(QStringLiteral("^剩余约 \\d+:\\d\\d$"));
    QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                         [&](const QString& text) { return time_left.match(text).hasMatch(); }),
             qPrintable(shown.join(" | ")));
    QVERIFY(left->text().isEmpty());
  }

  // Up to 12 thumbnails: the first photos in render's order, each naming its photo and what
  // render says of it.
  void PreviewShowsTheFirstPhotos() {
    BatchHarness h;
    const QString layers = h.WriteLayers();
    // With the tiny photo added below this makes 14 inputs, two more than the preview shows.
    const QString photos = h.WritePhotos(13);
    const QString tiny = h.Path(QStringLiteral("a_tiny.png"));  // listed first by its path
    QVERIFY(Photo(30, 20, 0).save(tiny));
    h.paths.files = {photos, tiny};
    h.Click("batchAddFiles");
    h.dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(h.Drawn(12), 20000);
    const QList<QToolButton*> thumbs = h.Thumbs();
    // Place 0 belongs to the tiny photo, so place i shows photo i - 1: 1 is p00.png, 2 is p01.jpg
    // and 11 is p10.png. Their tooltips are the bare path, as there is nothing to say of them.
    for (int i = 1; i < 12; ++i) {
      const QString photo = h.Path(QStringLiteral("in/p%1.%2")
                                       .arg(i - 1, 2, 10, QLatin1Char('0'))
                                       .arg((i - 1) % 2 ? "jpg" : "png"));
      QCOMPARE(thumbs[i]->toolTip(), photo);
      QVERIFY(thumbs[i]->icon().availableSizes().value(0).width() <= 200);
    }
    // The layer mostly falls off the tiny photo: the tooltip says so as render does.
    const QStringList tip = thumbs[0]->toolTip().split(QLatin1Char('\n'));
    // The path on the first line, the remark on the second. Render prints the same remark after
    // the path and a colon, which is how the two are compared below.
    QCOMPARE(tip.size(), 2);
    QCOMPARE(tip[0], tiny);
    const CommandRun render =
        ::Run({"render", "--layers", layers, tiny, "--out", h.Path(QStringLiteral("render"))});
    QCOMPARE(render.err, tiny + QStringLiteral(": ") + tip[1] + QLatin1Char('\n'));
  }

  // A request superseded before its results reach the window delivers nothing.
  void APreviewRequestSupersededIsDropped() {
    BatchHarness h;
    h.WriteLayers();
    const QString photos = h.WritePhotos(3);
    const QVector<PassLayer> layers =
        BuildPassInput(QString(), h.rows, PreviewMode::kListOnly).layers;
    BatchPreview preview;
    QSignalSpy listed(&preview, &BatchPreview::Listed);
    QSignalSpy ready(&preview, &BatchPreview::ThumbnailReady);
    // No event is processed between the two requests, so whatever the first one has already sent
    // is still waiting in the queue when the second replaces it.
    preview.Request({photos}, layers);
    preview.Request({h.Path(QStringLiteral("in/p01.jpg"))}, {});
    preview.WaitForIdle();
    // Results posted to this thread arrive only when its events are handled; without this the
    // spies could be empty for the wrong reason.
    QCoreApplication::sendPostedEvents();
    // One listing, naming only p01.jpg: the three photos of the first request are never announced.
    // The one thumbnail that follows has index 0 in that new list.
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed[0][0].toStringList(), QStringList{h.Path(QStringLiteral("in/p01.jpg"))});
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready[0][0].toInt(), 0);
    QVERIFY(!ready[0][1].value<QImage>().isNull());
  }

  void PreviewFollowsTheInputsAndTheList() {
    BatchHarness h;
    h.WriteLayers();
    h.WritePhotos(3);
    h.paths.files = {h.Path(QStringLiteral("in/p00.png")), h.Path(QStringLiteral("in/p01.jpg")),
                     h.Path(QStringLiteral("in/p02.png"))};
    h.Click("batchAddFiles");
    h.dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(h.Drawn(3), 20000);
    // Taken from place 1, which is p01.jpg. Once p00.png is removed the same photo is at place 0,
    // so the comparison at the end is between two pictures of one photo, with and without the
    // layer.
    const QImage stamped = h.Thumbs()[1]->icon().pixmap(200).toImage();
    auto* inputs = h.Find<QListWidget>("batchInputs");
    inputs->item(0)->setSelected(true);
    h.Click("batchRemove");
    QTRY_VERIFY_WITH_TIMEOUT(h.Drawn(2), 20000);
    QCOMPARE(h.Thumbs()[0]->toolTip(), h.Path(QStringLiteral("in/p01.jpg")));
    // Without the layer the photo shows as it is.
    h.rows.clear();
    h.dialog.LayersChanged();
    // The redraw comes later than LayersChanged(), so the icon is fetched anew on each try until
    // it differs.
    QTRY_VERIFY_WITH_TIMEOUT(h.Thumbs()[0]->icon().pixmap(200).toImage() != stamped, 20000);
    QCOMPARE(h.Thumbs().size(), 2);
  }

  void ACancelLeavesNoPartialFile() {
    BatchHarness h;
    const QString layers = h.WriteLayers();
    const QString photos = h.WritePhotos(24, QSize(900, 700));
    h.paths.files = {photos};
    h.Click("batchAddFiles");
    h.Find<QLineEdit>("batchOutput")->setText(h.Path(QStringLiteral("out")));
    h.Click("batchStart");
    QVERIFY(h.dialog.Running());
    h.Click("batchCancel");
    h.dialog.WaitForIdle();
    QVERIFY(!h.dialog.Running());
    const QStringList written = FilesIn(h.Path(QStringLiteral("out")));
    // Fewer files than photos shows that the cancel took effect before the batch was through; none
    // at all is accepted too.
    QVERIFY(written.size() < 24);
    QVERIFY(h.Find<QLabel>("batchSummary")->text().contains(QString::number(written.size())));
    // Whatever is there is whole: the bytes render writes for that photo.
    ::Run({"render", "--layers", layers, photos, "--out", h.Path(QStringLiteral("render"))});
    for (const QString& name : written) {
      QVERIFY2(ReadFile(h.Path("out/" + name)) == ReadFile(h.Path("render/" + name)),
               qPrintable(name));
    }
  }

  void TheWindowOpensIt() {
    Harness h;
    h.Click(QStringLiteral("batchButton"));
    auto* dialog = h.Find<BatchDialog>(QStringLiteral("batchDialog"));
    // A failed check returns here, so the line below never uses a null pointer.
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
  }

  // A thumbnail clicked becomes the window's main image; a change of the window's list draws
  // the thumbnails again.
  void TheWindowAndThePreviewFollowEachOther() {
    Harness h;
    h.Click(QStringLiteral("batchButton"));
    auto* dialog = h.Find<BatchDialog>(QStringLiteral("batchDialog"));
    const QString first = h.Path(QStringLiteral("a.png"));
    const QString second = h.Path(QStringLiteral("b.png"));
    QVERIFY(Photo(160, 120, 0).save(first));
    QVERIFY(Photo(120, 160, 1).save(second));
    // The paths go straight into the list widget, past the chooser, so the preview has to notice
    // the list's own change.
    dialog->findChild<QListWidget*>(QStringLiteral("batchInputs"))->addItems({first, second});
    // The buttons are looked up on every call, since a redraw may replace them and a kept pointer
    // would then dangle.
    const auto thumbs = [dialog] {
      return dialog->findChildren<QToolButton*>(QStringLiteral("batchThumb"));
    };
    const auto drawn = [&thumbs] {
      // The count is tested first, so the two places are read only when both exist.
      return thumbs().size() == 2 && !thumbs()[0]->icon().isNull() && !thumbs()[1]->icon().isNull();
    };
    QTRY_VERIFY_WITH_TIMEOUT(drawn(), 20000);
    QTest::mouseClick(thumbs()[1], Qt::LeftButton);
    QCOMPARE(h.Edit(QStringLiteral("导入主路径"))->text(), second);
    // The photos have swapped sides, 160 × 120 and 120 × 160, so the size alone tells that the
    // second one is on the canvas.
    QTRY_COMPARE(h.Canvas()->Picture().size(), QSize(120, 160));

    const QImage plain = thumbs()[0]->icon().pixmap(200).toImage();
    const QString layers = h.Path(QStringLiteral("layers.json"));
    WriteFile(layers, LayerListJson({TextLayerJson(1, QStringLiteral("Imarok"), 10, 12)}).toUtf8());
    // Only the window's table is changed and the dialog is not called, so a thumbnail that differs
    // from `plain` proves that the window passes the change on.
    h.Table()->ReplaceRows(*ReadLayerFile(layers, LayerFileEncoding::kUnicode));
    QTRY_VERIFY_WITH_TIMEOUT(thumbs()[0]->icon().pixmap(200).toImage() != plain, 20000);
  }
};

QTEST_MAIN(BatchDialogTest)
#include "batch_dialog_test.moc"
