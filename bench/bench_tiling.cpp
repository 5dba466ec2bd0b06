// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// A logo tiled about 200 times over a 6000 × 4000 photo, upright and with a turned grid, against
// decoding and encoding the photo alone.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "bench/bench_images.h"
#include "bench/bench_table.h"
#include "bench/bench_timer.h"
#include "engine/compositing_pass.h"
#include "engine/image_codec.h"
#include "engine/prepared_layers.h"
#include "engine/process_setup.h"
#include "engine/stamping.h"
#include "engine/tile_grid.h"

namespace {

// Times four ways of turning the same large JPEG into a new one at quality 90: without a logo,
// with a compositing pass for the upright and for the turned grid, and with a layer prepared
// beforehand. The first is the floor; the other three are divided by its median wall time and held
// against kTarget. A missed target shows in the printed text, while the exit status stays 0.
constexpr double kTarget = 1.5;
// 256-pixel logos 90 apart: about 200 over 6000 × 4000.
constexpr double kGap = 90;

PassLayer TiledLogo(const QString& logo_path, double angle) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kPicture;
  layer.picture_path = logo_path;
  layer.picture = PictureStamp{0, 40, 40, 100, 1, 0};
  // A logo and its gap take 256 + 90 = 346 pixels each way, so 6000 × 4000 holds about 17.3 ×
  // 11.6, or 200.
  layer.effects.tiling = StampTiling{StampTiling::Pattern::kDiagonal, kGap, kGap, angle};
  return layer;
}

int TileCount(const PassLayer& layer, const QSize& canvas) {
  // Stated here, not read from the picture, so it has to match the logo file for the count to be
  // right.
  const QSize logo(256, 256);
  return static_cast<int>(
      TilePositions(*layer.effects.tiling, QPointF(40, 40), QSizeF(logo), logo, canvas).size());
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the application object, because Qt chooses its platform plugin in that
  // constructor.
  ConfigureProcess(ProcessDisplay::kHeadless);
  QGuiApplication app(argc, argv);
  // Removes its folder when destroyed, so it has to outlive the measurements that read the images.
  QTemporaryDir dir;
  const std::optional<BenchImages> images = WriteBenchImagesOrSay(dir, "bench_tiling");
  if (!images) return 1;
  const QString photo = images->large_jpeg;
  // With the warm-up call, each measurement runs its work four times.
  constexpr int kRuns = 3;

  BenchTable table(QStringLiteral("Tiling a 256×256 logo over a %1×%2 JPEG")
                       .arg(kLargeSize.width())
                       .arg(kLargeSize.height()));
  const BenchTiming floor =
      Measure(kRuns, [&] { EncodeJpeg(MakeCanvas(DecodeImageFile(photo)), 90); });
  const PassLayer upright = TiledLogo(images->logo_png, 0);
  const PassLayer turned = TiledLogo(images->logo_png, 30);
  const auto pass_and_save = [&](const PassLayer& layer) {
    // The layer goes in unprepared on each run, so that work is part of the time, unlike in the
    // batch case.
    return Measure(kRuns, [&] {
      EncodeJpeg(RunCompositingPass(PassInput{photo, {layer}, std::nullopt}), 90);
    });
  };
  const BenchTiming tiled = pass_and_save(upright);
  const BenchTiming tiled_turned = pass_and_save(turned);
  // The batch's way: the layer prepared once, drawn onto each decoded photo of this size.
  const PreparedLayers prepared({upright});
  const BenchTiming batch = Measure(kRuns, [&] {
    // A fresh canvas for each run: Draw paints onto it, and a reused one would gather the logos of
    // earlier runs.
    QImage canvas = MakeCanvas(DecodeImageFile(photo));
    prepared.Draw(canvas);
    EncodeJpeg(canvas, 90);
  });

  table.AddNote("copies drawn, upright grid", QString::number(TileCount(upright, kLargeSize)));
  table.AddNote("copies drawn, grid turned 30°", QString::number(TileCount(turned, kLargeSize)));
  table.AddTime("(0) decode + JPEG 90", floor);
  table.AddTime("(1) decode + tiled pass + JPEG 90", tiled);
  table.AddTime("(2) the same, grid turned 30°", tiled_turned);
  table.AddTime("(3) batch: decode + prepared draw + JPEG 90", batch);
  // The verdict uses the unrounded times: with a floor of 400 ms, 599.6 ms prints as 1.50× and is
  // met, 600 ms is missed.
  table.AddRatio("(1) / (0)", tiled.wall_ms / floor.wall_ms, QStringLiteral("< %1").arg(kTarget),
                 tiled.wall_ms < kTarget * floor.wall_ms);
  table.AddRatio("(2) / (0)", tiled_turned.wall_ms / floor.wall_ms,
                 QStringLiteral("< %1").arg(kTarget),
                 tiled_turned.wall_ms < kTarget * floor.wall_ms);
  table.AddRatio("(3) / (0)", batch.wall_ms / floor.wall_ms, QStringLiteral("< %1").arg(kTarget),
                 batch.wall_ms < kTarget * floor.wall_ms);
  const bool met = table.Print();
  QTextStream(stdout) << (met ? "\nbench_tiling: every target met\n"
                              : "\nbench_tiling: a target was MISSED\n");
  return 0;
}
