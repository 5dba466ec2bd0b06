// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/batch_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "../app/cli_fixtures.h"
#include "editor/batch_paths.h"
#include "editor/settings_store.h"
#include "exchange/layer_file.h"
#include "recording_message_sink.h"
#include "window_harness.h"

namespace {

/// Answers the batch window's path requests from its fields.
class FakeBatchPaths : public BatchPathChooser {
 public:
  QStringList ChooseFiles(const QString&, const QString&) override { return files; }
  QString ChooseFolder(const QString&, const QString&) override { return folder; }
  QStringList files;
  QString folder;
};

/// A batch window over a layer list read from a layer file, with fakes, and a folder of photos.
struct BatchHarness {
  explicit BatchHarness(SettingsStore* store = nullptr)
      : dialog([this] { return rows; }, paths, messages, store ? *store : settings, nullptr) {}

  template <typename T = QWidget>
  T* Find(const char* name) const {
    return dialog.findChild<T*>(QLatin1String(name));
  }
  void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }
  QString Path(const QString& name) const { return folder.filePath(name); }
  /// Writes the layer file (a text layer) and takes its rows as the window's list.
  QString WriteLayers() {
    const QString path = Path(QStringLiteral("layers.json"));
    WriteFile(path, LayerListJson({TextLayerJson(1, QStringLiteral("Imarok"), 10, 12)}).toUtf8());
    rows = *ReadLayerFile(path, LayerFileEncoding::kUnicode);
    return path;
  }
  /// `count` photos in a folder of their own; its path.
  QString WritePhotos(int count, const QSize& size = QSize(160, 120)) {
    QDir(folder.path()).mkpath(QStringLiteral("in"));
    for (int i = 0; i < count; ++i) {
      Photo(size.width(), size.height(), i)
          .save(Path(QStringLiteral("in/p%1.%2")
                         .arg(i, 2, 10, QLatin1Char('0'))
                         .arg(i % 2 ? "jpg" : "png")));
    }
    return Path(QStringLiteral("in"));
  }
  void Run(const QStringList& inputs, const QString& out) {
    paths.files = inputs;
    Find<QListWidget>("batchInputs")->clear();
    Click("batchAddFiles");
    Find<QLineEdit>("batchOutput")->setText(out);
    Click("batchStart");
    dialog.WaitForIdle();
  }
  QStringList Column(int column) const {
    QStringList cells;
    const auto* results = Find<QTableWidget>("batchResults");
    for (int row = 0; row < results->rowCount(); ++row) cells << results->item(row, column)->text();
    return cells;
  }

  QVector<LayerRow> rows;
  FakeBatchPaths paths;
  RecordingMessageSink messages;
  MemorySettingsStore settings;
  QTemporaryDir folder;
  BatchDialog dialog;
};

}  // namespace

class BatchDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void HasItsControls() {
    BatchHarness h;
    QCOMPARE(h.dialog.objectName(), QStringLiteral("batchDialog"));
    QCOMPARE(h.dialog.windowTitle(), QStringLiteral("批量处理"));
    for (const char* name : {"batchAddFiles", "batchAddFolder", "batchRemove", "batchChooseOutput",
                             "batchStart", "batchCancel", "batchOpenOutput"}) {
      QVERIFY2(h.Find<QAbstractButton>(name), name);
    }
    QCOMPARE(h.Find<QAbstractButton>("batchStart")->text(), QStringLiteral("开始"));
    QCOMPARE(h.Find<QAbstractButton>("batchOpenOutput")->text(), QStringLiteral("打开输出文件夹"));
    QCOMPARE(h.Find<QComboBox>("batchFormat")->count(), 5);
    QVERIFY(h.Find<QProgressBar>("batchProgress"));
    QCOMPARE(h.Find<QTableWidget>("batchResults")->columnCount(), 4);
    QCOMPARE(h.Find<QSpinBox>("batchQuality")->text(), QStringLiteral("92"));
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
    QCOMPARE(inputs->count(), 3);
    inputs->item(0)->setSelected(true);
    h.Click("batchRemove");
    QCOMPARE(inputs->item(0)->text(), QStringLiteral("/b.png"));
    QCOMPARE(inputs->item(1)->text(), QStringLiteral("/photos"));
  }

  void RemembersItsOptions() {
    MemorySettingsStore store;
    {
      BatchHarness h(&store);
      h.paths.files = {QStringLiteral("/a.jpg")};
      h.Click("batchAddFiles");
      h.Find<QLineEdit>("batchOutput")->setText(QStringLiteral("/out"));
      h.Find<QComboBox>("batchFormat")->setCurrentIndex(2);
      h.Find<QSpinBox>("batchQuality")->setValue(75);
      h.Find<QLineEdit>("batchSuffix")->setText(QStringLiteral("_s"));
      h.Find<QCheckBox>("batchOverwrite")->setChecked(true);
      h.Find<QCheckBox>("batchStripGps")->setChecked(true);
      h.Find<QLineEdit>("batchOutput")->setText(QString());
      h.Click("batchStart");  // refused for want of a folder, remembered all the same
      QCOMPARE(h.messages.Messages().size(), 1);
    }
    BatchHarness h(&store);
    const RenderOptions options = h.dialog.Options();
    QCOMPARE(options.inputs, QStringList{QStringLiteral("/a.jpg")});
    QCOMPARE(options.format, std::optional(ImageFormat::kJpeg));
    QCOMPARE(options.encoding.quality, std::optional(75));
    QCOMPARE(options.suffix, QStringLiteral("_s"));
    QVERIFY(options.overwrite);
    QVERIFY(options.encoding.metadata.strip_gps);
    QVERIFY(!options.encoding.metadata.strip_metadata);
  }

  void WritesTheBytesRenderWrites_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QStringList>("render_options");
    // The window's quality is always given; render's default keeps a JPEG's own coding.
    QTest::newRow("as input") << 0 << 92 << QStringList{"--quality", "92"};
    QTest::newRow("JPEG, quality 70, suffix, no GPS")
        << 2 << 70
        << QStringList{"--format", "jpg", "--quality", "70", "--suffix", "_s", "--strip-gps"};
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
    const bool suffixed = render_options.contains(QStringLiteral("--suffix"));
    h.Find<QLineEdit>("batchSuffix")->setText(suffixed ? QStringLiteral("_s") : QString());
    h.Find<QCheckBox>("batchStripGps")->setChecked(render_options.contains("--strip-gps"));
    h.Find<QCheckBox>("batchStripMetadata")
        ->setChecked(render_options.contains("--strip-metadata"));
    h.Run({photos}, h.Path(QStringLiteral("window")));
    QVERIFY(h.messages.Messages().isEmpty());
    QCOMPARE(h.Find<QProgressBar>("batchProgress")->maximum(), 4);
    QCOMPARE(h.Find<QProgressBar>("batchProgress")->value(), 4);
    QCOMPARE(h.Column(2), QStringList(4, QStringLiteral("已写入")));

    const CommandRun render = ::Run(QStringList{"render", "--layers", layers, photos, "--out",
                                                h.Path(QStringLiteral("render"))} +
                                    render_options);
    QCOMPARE(render.status, 0);
    const QStringList written = FilesIn(h.Path(QStringLiteral("window")));
    QCOMPARE(written, FilesIn(h.Path(QStringLiteral("render"))));
    QCOMPARE(written.size(), 4);
    for (const QString& name : written) {
      QVERIFY2(ReadFile(h.Path("window/" + name)) == ReadFile(h.Path("render/" + name)),
               qPrintable(name));
    }
  }

  void ABrokenInputGetsItsRowAndTheBatchGoesOn() {
    BatchHarness h;
    h.WriteLayers();
    const QString photos = h.WritePhotos(2);
    WriteFile(h.Path(QStringLiteral("in/broken.jpg")), QByteArray("not a photo"));
    h.Run({photos, h.Path(QStringLiteral("gone.png"))}, h.Path(QStringLiteral("out")));
    QCOMPARE(h.Column(0).size(), 4);
    QCOMPARE(h.Column(2).count(QStringLiteral("已写入")), 2);
    QCOMPARE(h.Column(2).count(QStringLiteral("失败")), 2);
    QCOMPARE(FilesIn(h.Path(QStringLiteral("out"))).size(), 2);
    for (int row = 0; row < 4; ++row) {
      if (h.Column(2)[row] == QStringLiteral("失败")) QVERIFY(!h.Column(3)[row].isEmpty());
    }
  }

  void AFolderThatCannotBeWrittenStopsWithTheReason() {
    BatchHarness h;
    h.WriteLayers();
    h.Run({h.WritePhotos(1)}, QStringLiteral("/proc/imarok-out"));
    QCOMPARE(h.messages.Messages().size(), 1);
    QVERIFY(h.messages.Messages()[0].text.contains(QStringLiteral("/proc/imarok-out")));
    QCOMPARE(h.Column(0).size(), 0);
    QVERIFY(h.Find<QAbstractButton>("batchStart")->isEnabled());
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
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
  }
};

QTEST_MAIN(BatchDialogTest)
#include "batch_dialog_test.moc"
