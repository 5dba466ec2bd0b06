// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The preview worker on a 6000 × 4000 photo with the 20-layer list: time from the first request
// to the final picture for one request, and for eight requests 30 ms apart (a user pressing the
// preview button again and again, or editing while a pass runs).
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "bench/bench_images.h"
#include "bench/bench_layers.h"
#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "document/build_pass_input.h"
#include "document/layer_editing.h"
#include "engine/image_codec.h"
#include "engine/preview_worker.h"
#include "engine/process_setup.h"

namespace {

constexpr int kRequests = 8;
constexpr int kGapMs = 30;
constexpr int kRuns = 3;
constexpr double kTarget = 1.3;

// Requests `count` passes `gap_ms` apart on a fresh worker, each with the edited text moved a
// little, and returns when the last one's picture arrives.
void RequestAndWait(const PassInput& base, int count, int gap_ms) {
  PreviewWorker worker;
  QEventLoop loop;
  int sent = 0;
  const auto send = [&] {
    PassInput input = base;
    if (input.edited) input.edited->text.x = 100 + sent * 10;
    worker.Request(std::move(input));
    ++sent;
  };
  QObject::connect(&worker, &PreviewWorker::PreviewReady, &loop, [&] {
    if (sent == count) loop.quit();
  });
  QTimer timer;
  timer.setInterval(gap_ms);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
    send();
    if (sent == count) timer.stop();
  });
  send();
  if (sent < count) timer.start();
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  const std::optional<BenchImages> images = WriteBenchImagesOrSay(dir, "bench_preview");
  if (!images) return 1;
  const QString photo = images->large_jpeg;
  const QSize size(ProbeImageWidth(ReadFileBytes(photo)), ProbeImageHeight(ReadFileBytes(photo)));
  TextLayerFields edited;
  edited.family = QStringLiteral("WenQuanYi Micro Hei");
  edited.size = QStringLiteral("64");
  edited.text = QStringLiteral("Imarok 预览");
  edited.x = QStringLiteral("100");
  edited.y = QStringLiteral("100");
  const PassInput input =
      BuildPassInput(photo, BenchLayerRows(size, images->logo_png), PreviewMode::kText, edited);

  BenchTable table(QStringLiteral("Preview worker, 20 layers on %1×%2 JPEG, time to the final "
                                  "picture")
                       .arg(size.width())
                       .arg(size.height()));
  const BenchTiming one = Measure(kRuns, [&] { RequestAndWait(input, 1, 0); });
  const BenchTiming many = Measure(kRuns, [&] { RequestAndWait(input, kRequests, kGapMs); });
  table.AddTime("(1) one request", one);
  table.AddTime(QStringLiteral("(2) %1 requests %2 ms apart").arg(kRequests).arg(kGapMs), many);
  table.AddRatio("(2) / (1)", many.wall_ms / one.wall_ms, QStringLiteral("<= %1").arg(kTarget),
                 many.wall_ms <= kTarget * one.wall_ms);
  const bool met = table.Print();
  QTextStream(stdout) << (met ? "\nbench_preview: every target met\n"
                              : "\nbench_preview: a target was MISSED\n");
  return 0;
}
