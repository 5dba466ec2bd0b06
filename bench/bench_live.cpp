// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The window's live preview on a 6000 × 4000 photo with 20 listed layers: the first preview
// (which decodes), later previews after a change of the edited text, the caches' size; and a
// drag of the edited text across the canvas: previews shown per second and the longest gap
// between ticks of a 5 ms timer on the window's thread.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "bench/bench_images.h"
#include "bench/bench_layers.h"
#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "document/build_pass_input.h"
#include "document/layer_editing.h"
#include "document/layer_table.h"
#include "editor/fit_geometry.h"
#include "editor/main_window.h"
#include "editor/preview_canvas.h"
#include "engine/compositing_pass.h"
#include "engine/image_codec.h"
#include "engine/main_image_cache.h"
#include "engine/pass_cache.h"
#include "engine/process_setup.h"
#include "engine/stamping.h"

namespace {

// Measures the preview in two ways. BenchPasses calls the compositing pass directly, with caches
// it owns, and compares time, memory and pixels; BenchDrag operates a real window with synthetic
// mouse events while timers watch the thread. Both work on the same photo, layer rows and edited
// text. Their results are combined into one printed verdict, and the exit code does not depend on
// it.
constexpr double kLaterToFirstTarget = 0.25;
constexpr double kLaterToDecodeTarget = 0.5;
constexpr double kPreviewsPerSecondTarget = 5;
// In milliseconds.
constexpr double kLongestGapTarget = 50;
// In multiples of the decoded main image's size in bytes.
constexpr double kCacheTarget = 3;
constexpr int kDragMs = 4000;

// BenchDrag presses at image point (650, 1900), 50 pixels right of and 100 below this position.
// Moving the text or changing its size means checking that point too.
TextLayerFields EditedText() {
  TextLayerFields text;
  text.family = QStringLiteral("WenQuanYi Micro Hei");
  text.size = QStringLiteral("240");
  text.colour = QStringLiteral("255");
  text.text = QStringLiteral("拖动 Drag");
  text.x = QStringLiteral("600");
  text.y = QStringLiteral("1800");
  return text;
}

bool BenchPasses(const QString& main_path, const QVector<LayerRow>& rows) {
  BenchTable table(QStringLiteral("Live preview, %1 layers + the edited text on 6000×4000 JPEG")
                       .arg(rows.size()));
  TextLayerFields text = EditedText();
  const BenchTiming decode = Measure(3, [&] { DecodeImageFile(main_path); });
  // As the preview worker runs them: the main image's canvas and the pass cache kept between.
  const auto run = [&](MainImageCache& main_images, PassCache& cache) {
    // The text is captured by reference, so a call composes it at the position it has at that
    // moment.
    return RunCompositingPassWith(
        BuildPassInput(main_path, rows, PreviewMode::kText, text),
        [&](const QString& path) { return main_images.TakeCanvas(path); }, {}, nullptr, &cache);
  };
  const BenchTiming first = Measure(3, [&] {
    // Creating both caches inside the timed function makes each run decode the photo again, as a
    // first preview does.
    MainImageCache main_images;
    PassCache cache;
    run(main_images, cache);
  });
  MainImageCache main_images;
  PassCache cache;
  // This untimed run fills the caches, so the decoding stays out of the later timings.
  QImage shown = run(main_images, cache);
  int x = 600;
  const BenchTiming later = Measure(7, [&] {
    // A new position for each run, 613, then 626 and so on, so that no run repeats the input of
    // the one before.
    text.x = QString::number(x += 13);
    shown = run(main_images, cache);
  });
  const double decoded = double(MakeCanvas(DecodeImageFile(main_path)).sizeInBytes());
  // The text still holds the last position used, so a pass without kept caches must give exactly
  // the image last shown. This catches stale cache contents that timings would not reveal.
  const bool same =
      shown == RunCompositingPass(BuildPassInput(main_path, rows, PreviewMode::kText, text));

  table.AddTime("(0) decode alone", decode);
  table.AddTime("(1) first preview (decodes, fresh caches)", first);
  table.AddTime("(2) later preview, edited text moved", later);
  // With a first preview of 400 ms and a later one of 80 ms the ratio is 0.2, which meets the
  // limit of 0.25.
  table.AddRatio("(2) / (1)", later.wall_ms / first.wall_ms,
                 QStringLiteral("<= %1").arg(kLaterToFirstTarget),
                 later.wall_ms <= kLaterToFirstTarget * first.wall_ms);
  table.AddRatio("(2) / (0)", later.wall_ms / decode.wall_ms,
                 QStringLiteral("< %1").arg(kLaterToDecodeTarget),
                 later.wall_ms < kLaterToDecodeTarget * decode.wall_ms);
  // What the worker keeps between passes: the main image's canvas (MainImageCache) and the pass
  // cache (listed layers' canvas, pictures, the idle buffer of the edited layer's copies).
  const double kept = double(main_images.Bytes() + cache.Bytes());
  table.AddRatio("caches / decoded image", kept / decoded, QStringLiteral("< %1").arg(kCacheTarget),
                 kept < kCacheTarget * decoded);
  table.AddNote("cached preview equals a fresh pass", same ? "yes, pixel for pixel" : "NO");
  // Print stands first so that the table appears even when the images differ.
  return table.Print() && same;
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& at) {
  // Qt reports the buttons held after the event, so a release has none left.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                    Qt::NoModifier);
  // sendEvent delivers before it returns, which is why the event can live on the stack.
  QCoreApplication::sendEvent(target, &event);
}

bool BenchDrag(const QString& main_path, const QVector<LayerRow>& rows) {
  MainWindow window;
  window.show();
  // The widgets are looked up by object name, here and below, so a rename in the window must be
  // repeated here; findChild gives a null pointer for a name it does not find.
  auto* table = window.findChild<QTableView*>(QStringLiteral("列表"))->model();
  qobject_cast<LayerTable*>(table)->ReplaceRows(rows);
  const TextLayerFields text = EditedText();
  window.findChild<QLineEdit*>(QStringLiteral("px"))->setText(text.x);
  window.findChild<QLineEdit*>(QStringLiteral("py"))->setText(text.y);
  window.findChild<QLineEdit*>(QStringLiteral("字体大小"))->setText(text.size);
  window.findChild<QLineEdit*>(QStringLiteral("字体颜色"))->setText(text.colour);
  window.findChild<QLineEdit*>(QStringLiteral("文本内容"))->setText(text.text);
  window.findChild<QLineEdit*>(QStringLiteral("导入主路径"))->setText(main_path);
  auto* canvas = window.findChild<PreviewCanvas*>(QStringLiteral("预览图片框"));
  // Clicked after the rows and fields are set, so that the preview has its complete input.
  window.findChild<QPushButton*>(QStringLiteral("文本预览"))->click();

  // Wait for the first preview (it decodes), then drag across the canvas for kDragMs.
  QElapsedTimer clock;
  clock.start();
  const qint64 start_key = canvas->Picture().cacheKey();
  // A changed cache key means the canvas holds another picture. Processing events lets the window
  // go on working meanwhile; after 30 seconds the wait ends either way.
  while (canvas->Picture().cacheKey() == start_key && clock.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Where the canvas shows the picture: fitted and centred in its area.
  const QRect area = canvas->contentsRect();
  const QRect drawn = FitCentred(canvas->Picture().size(), area.size()).translated(area.topLeft());
  // Converts image pixels to canvas pixels. If the 6000-pixel photo is drawn 600 wide, the scale
  // is 0.1 and the press lands 65 right of and 190 below the drawn corner.
  const double scale = double(drawn.width()) / canvas->Picture().width();
  const QPoint press = drawn.topLeft() + QPoint(int(650 * scale), int(1900 * scale));
  SendMouse(canvas, QEvent::MouseButtonPress, press);

  int shown = 0;
  qint64 last_key = canvas->Picture().cacheKey();
  qint64 longest_gap = 0;
  QElapsedTimer since_tick;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    // Restart returns the time since the previous tick. Work that blocks the thread delays the
    // tick, so a block of 70 ms shows up as a gap of at least about that length.
    longest_gap = std::max(longest_gap, since_tick.restart());
    // Counts changes seen at a tick; two previews that arrive between ticks count as one.
    if (canvas->Picture().cacheKey() != last_key) {
      last_key = canvas->Picture().cacheKey();
      ++shown;
    }
  });
  QTimer move;
  move.setInterval(16);  // a pointer moving at 60 events per second
  QObject::connect(&move, &QTimer::timeout, [&] {
    // The position follows the clock and not the number of events, so a delayed move jumps ahead
    // instead of prolonging the drag. Halfway, on a picture drawn 600 × 400, the pointer is 180
    // right of and 60 above the press.
    const double done = double(clock.elapsed()) / kDragMs;
    SendMouse(canvas, QEvent::MouseMove,
              press + QPoint(int(done * drawn.width() * 0.6), int(done * drawn.height() * -0.3)));
  });
  // The clock has been running since the wait for the first preview. It must restart before the
  // moves begin, or the drag would start part of the way along.
  clock.restart();
  // Started before the tick timer, because the first tick already reads it.
  since_tick.start();
  tick.start();
  move.start();
  while (clock.elapsed() < kDragMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  // The loop may overrun kDragMs, so the rate is taken over the time that really passed.
  const double seconds = clock.elapsed() / 1000.0;
  move.stop();
  tick.stop();
  // Sent after both timers stop, so handling the release does not enter the figures.
  SendMouse(canvas, QEvent::MouseButtonRelease, press);

  BenchTable result(
      QStringLiteral("Dragging the edited text across the canvas, %1 s").arg(seconds));
  result.AddRatio("previews shown per second", shown / seconds,
                  QStringLiteral(">= %1").arg(kPreviewsPerSecondTarget),
                  shown / seconds >= kPreviewsPerSecondTarget);
  result.AddRatio("longest gap between 5 ms ticks (ms)", double(longest_gap),
                  QStringLiteral("<= %1").arg(kLongestGapTarget),
                  double(longest_gap) <= kLongestGapTarget);
  return result.Print();
}

}  // namespace

int main(int argc, char** argv) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QApplication app(argc, argv);
  // The folder is deleted with this object, so it must outlive both benchmarks, which read the
  // images from it.
  QTemporaryDir dir;
  const std::optional<BenchImages> images = WriteBenchImagesOrSay(dir, "bench_live");
  if (!images) return 1;
  const QVector<LayerRow> rows = BenchLayerRows(kLargeSize, images->logo_png);
  bool met = BenchPasses(images->large_jpeg, rows);
  // The call stands before met, so the drag also runs when the passes missed a target.
  met = BenchDrag(images->large_jpeg, rows) && met;
  QTextStream(stdout) << (met ? "\nbench_live: every target met\n"
                              : "\nbench_live: a target was MISSED\n");
  return 0;
}
