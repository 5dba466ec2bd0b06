// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The batch window: its preview grid of 12 thumbnails from 24-megapixel JPEGs with a 2-layer set
// (the time from adding the inputs to the last thumbnail, which includes the grid's 300 ms wait
// for the inputs to rest, and the longest gap between ticks of a 5 ms timer on the window's
// thread meanwhile), and the window's batch of 100 1920 × 1080 JPEGs with the 20-layer set against
// `imarok render -j 2` over the same photos, in turns.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "bench/batch_runs.h"
#include "bench/bench_images.h"
#include "bench/bench_layers.h"
#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "bench/child_process.h"
#include "document/build_pass_input.h"
#include "editor/batch_dialog.h"
#include "editor/batch_paths.h"
#include "editor/settings_store.h"
#include "engine/prepared_layers.h"
#include "engine/process_setup.h"
#include "engine/stamped_thumbnail.h"
#include "exchange/layer_json.h"
#include "exchange/message_sink.h"

namespace {

constexpr int kThumbnails = 12;
constexpr int kImages = 100;
constexpr int kQuality = 90;
constexpr int kGridRuns = 3;
constexpr int kBatchRuns = 3;
constexpr double kGridTargetMs = 1500;
constexpr double kStallTargetMs = 50;
constexpr double kBatchTarget = 1.1;

class NoPaths : public BatchPathChooser {
 public:
  QStringList ChooseFiles(const QString&, const QString&) override { return {}; }
  QString ChooseFolder(const QString&, const QString&) override { return {}; }
};

class SaidMessages : public MessageSink {
 public:
  void ShowMessage(const QString& text, const QString&) override {
    QTextStream(stderr) << "bench_batch_window: " << text << '\n';
    failed = true;
  }
  bool failed = false;
};

/// A batch window over the rows, with nothing remembered.
struct Window {
  explicit Window(const QVector<LayerRow>& rows)
      : dialog([rows] { return rows; }, paths, messages, settings, nullptr) {}
  template <typename T>
  T* Find(const char* name) const {
    return dialog.findChild<T*>(QLatin1String(name));
  }
  NoPaths paths;
  SaidMessages messages;
  MemorySettingsStore settings;
  BatchDialog dialog;
};

bool AllDrawn(const Window& window, int count) {
  const auto thumbs = window.dialog.findChildren<QToolButton*>(QStringLiteral("batchThumb"));
  return thumbs.size() == count && std::all_of(thumbs.begin(), thumbs.end(),
                                               [](auto* thumb) { return !thumb->icon().isNull(); });
}

struct GridRun {
  double all_ms = -1;
  double longest_gap_ms = 0;
};

// A fresh window shown, the inputs added, and the loop run until every thumbnail is drawn.
GridRun RunGrid(const QVector<LayerRow>& rows, const QStringList& photos) {
  Window window(rows);
  window.dialog.show();
  QCoreApplication::processEvents();
  QElapsedTimer clock;
  QElapsedTimer since_tick;
  qint64 longest_gap = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout,
                   [&] { longest_gap = std::max(longest_gap, since_tick.restart()); });
  clock.start();
  since_tick.start();
  tick.start();
  window.Find<QListWidget>("batchInputs")->addItems(photos);
  // The loop sleeps between events, as the window's does: the tick wakes it every 5 ms.
  while (!AllDrawn(window, kThumbnails) && clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  GridRun run;
  if (AllDrawn(window, kThumbnails)) run.all_ms = double(clock.elapsed());
  run.longest_gap_ms = double(longest_gap);
  return run;
}

bool BenchGrid(const QString& dir, const BenchImages& images) {
  const QString in = QDir(dir).filePath(QStringLiteral("large"));
  QDir().mkpath(in);
  QStringList photos;
  for (int i = 0; i < kThumbnails; ++i) {
    photos << QDir(in).filePath(QStringLiteral("large%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    if (!QFile::copy(images.large_jpeg, photos.last())) return false;
  }
  // The 2-layer set: the benchmark list's first text and first picture.
  const QVector<LayerRow> rows = BenchLayerRows(kLargeSize, images.logo_png).mid(0, 2);
  RunGrid(rows, photos);  // warm-up: fonts, the files in the page cache
  QVector<double> all;
  double longest_gap = 0;
  for (int i = 0; i < kGridRuns; ++i) {
    const GridRun run = RunGrid(rows, photos);
    if (run.all_ms < 0) return false;
    all << run.all_ms;
    longest_gap = std::max(longest_gap, run.longest_gap_ms);
  }
  std::sort(all.begin(), all.end());
  // One thumbnail alone, on this thread: the engine's share of the grid.
  const PreparedLayers prepared(BuildPassInput(QString(), rows, PreviewMode::kListOnly).layers);
  const BenchTiming one =
      Measure(5, [&] { (void)StampThumbnail({photos.first()}, prepared, QSize(200, 150)); });
  BenchTable table(QStringLiteral("Batch window preview grid, %1 × 6000×4000 JPEG, %2 layers")
                       .arg(kThumbnails)
                       .arg(rows.size()));
  const double median = all[all.size() / 2];
  table.AddTime("one thumbnail alone (read, 1/8 decode, draw, shrink)", one);
  table.AddRatio(QStringLiteral("inputs added to all thumbnails (ms, median of %1)").arg(kGridRuns),
                 median, QStringLiteral("<= %1").arg(kGridTargetMs), median <= kGridTargetMs);
  table.AddRatio("longest gap between 5 ms ticks, any run (ms)", longest_gap,
                 QStringLiteral("<= %1").arg(kStallTargetMs), longest_gap <= kStallTargetMs);
  return table.Print();
}

// The window's batch, from the start to its end, into a fresh folder.
std::optional<BenchSample> RunWindowBatch(const QVector<LayerRow>& rows, const QString& in,
                                          const QString& out) {
  QDir(out).removeRecursively();
  Window window(rows);
  window.Find<QListWidget>("batchInputs")->addItem(in);
  window.Find<QLineEdit>("batchOutput")->setText(out);
  window.Find<QSpinBox>("batchQuality")->setValue(kQuality);
  std::optional<BenchSample> sample = TimeOnce([&] {
    window.Find<QAbstractButton>("batchStart")->click();
    // The loop sleeps between the batch's signals, as the window's does.
    while (window.dialog.Running()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
  });
  if (window.messages.failed) return std::nullopt;
  return sample;
}

bool BenchWindowBatch(const QString& dir, const BenchImages& images) {
  const QString in = QDir(dir).filePath(QStringLiteral("in"));
  QDir().mkpath(in);
  for (int i = 0; i < kImages; ++i) {
    QImageWriter writer(QDir(in).filePath(QStringLiteral("photo%1.jpg").arg(i, 3, 10, QChar('0'))),
                        "jpeg");
    writer.setQuality(kQuality);
    if (!writer.write(MakePhotoLikeImage(kSmallSize, static_cast<quint32>(i)))) return false;
  }
  const QVector<LayerRow> rows = BenchLayerRows(kSmallSize, images.logo_png);
  const QString layers = QDir(dir).filePath(QStringLiteral("layers.json"));
  if (!WriteText(layers, LayerJsonText(rows).toUtf8())) return false;
  const QString out = QDir(dir).filePath(QStringLiteral("out"));
  const auto render = [&] {
    QDir(out).removeRecursively();
    return RunChild(ImarokBinary(), RenderArguments(layers, in, out, 2, QString::number(kQuality)));
  };
  render();  // warm-up: the files in the page cache
  QVector<Throughput> windows;
  QVector<Throughput> renders;
  // In turns, so that other work on the machine weighs on both alike.
  for (int i = 0; i < kBatchRuns; ++i) {
    windows.append(MeasureBatch(
        kImages, out, [&] { return RunWindowBatch(rows, in, out); }, 1));
    renders.append(MeasureBatch(kImages, out, render, 1));
  }
  const Throughput window = Median(windows);
  const Throughput cli = Median(renders);
  BenchTable table(
      QStringLiteral("Batch window against render -j 2, %1 × 1920×1080 JPEG, %2 layers")
          .arg(kImages)
          .arg(rows.size()));
  table.AddTime("(1) imarok render -j 2", cli.timing, Rate(cli));
  table.AddTime("(2) the window's batch (all cores)", window.timing, Rate(window));
  const double ratio = window.timing.wall_ms / cli.timing.wall_ms;
  table.AddRatio("(2) / (1)", ratio, QStringLiteral("<= %1").arg(kBatchTarget),
                 !window.timing.failed && !cli.timing.failed && ratio <= kBatchTarget);
  return table.Print();
}

}  // namespace

int main(int argc, char** argv) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::optional<BenchImages> images = WriteBenchImagesOrSay(dir, "bench_batch_window");
  if (!images) return 1;
  bool met = BenchGrid(dir.path(), *images);
  met = BenchWindowBatch(dir.path(), *images) && met;
  QTextStream(stdout) << (met ? "\nbench_batch_window: every target met\n"
                              : "\nbench_batch_window: a target was MISSED\n");
  return 0;
}
