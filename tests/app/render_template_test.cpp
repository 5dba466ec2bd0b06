// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QTemporaryDir>
#include <QTest>

#include "batch/batch_renderer.h"
#include "batch/render_plan.h"
#include "cli_fixtures.h"
#include "engine/compositing_pass.h"
#include "engine/image_codec.h"
#include "engine/prepared_layers.h"
#include "text_layers.h"

namespace {

PassLayer Caption(const QString& text, bool is_template) {
  return CaptionLayer(text, is_template, 18, 6, 4);
}

}  // namespace

// Caption templates over a batch: each image gets its own text, and counters follow the order of
// the inputs, not the order in which two workers finish them.
class RenderTemplateTest : public QObject {
  Q_OBJECT

 private slots:
  void CountersFollowTheInputOrder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString photos = dir.filePath(QStringLiteral("photos"));
    QVERIFY(QDir().mkpath(photos));
    // The first photo is the largest, so that the other worker finishes the later ones first.
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                               QStringLiteral("d"), QStringLiteral("e")};
    for (int i = 0; i < names.size(); ++i) {
      const QSize size = i == 0 ? QSize(2400, 1600) : QSize(220, 60);
      QVERIFY(Photo(size.width(), size.height(), i).save(QDir(photos).filePath(names[i] + ".png")));
    }
    RenderOptions options;
    options.inputs = {photos};
    options.out_dir = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(options.out_dir));
    const RenderPlan plan = PlanRender(options);
    QCOMPARE(plan.jobs.size(), names.size());

    const PreparedLayers layers({Caption(QStringLiteral("{counter:7:3} {name}"), true),
                                 Caption(QStringLiteral("{name}"), false)});
    const BatchResult result = RunBatch(plan.jobs, layers, OutputEncoding{}, 2, {}, {});
    QCOMPARE(result.written, names.size());

    for (int i = 0; i < plan.jobs.size(); ++i) {
      const RenderJob& job = plan.jobs[i];
      QCOMPARE(QFileInfo(job.input).baseName(), names[i]);
      // As the same photo drawn with the text filled in by hand; the plain layer keeps its braces.
      const QString filled =
          QStringLiteral("%1 %2").arg(7 + i, 3, 10, QLatin1Char('0')).arg(names[i]);
      const QImage expected = RunCompositingPass(
          PassInput{job.input,
                    {Caption(filled, false), Caption(QStringLiteral("{name}"), false)},
                    std::nullopt});
      const QImage written = DecodeImageFile(job.output);
      QVERIFY2(MaxDifference(written, expected) == 0, qPrintable(job.output));
    }
  }
};

QTEST_MAIN(RenderTemplateTest)
#include "render_template_test.moc"
