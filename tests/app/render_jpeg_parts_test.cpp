// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cli_fixtures.h"
#include "jpeg_fixture.h"

namespace {

QByteArray Payload(const char* text, int size) { return QByteArray(text, size); }

}  // namespace

// What a photo's JPEG holds beyond its pixels survives `render`, which keeps its coding: its
// comments and makers' segments byte for byte, its resolution and its sampling.
class RenderJpegPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(WriteFile(Path("layers.json"),
                      LayerListJson({TextLayerJson(1, QStringLiteral("text"), 0, 0)}).toUtf8()));
  }

  // The comment, the maker's segment and the 144 dpi come through; MPF is left out with a note
  // on the progress line; stripping drops the comment and the maker's segment only.
  void PartsSurviveRender_data() {
    QTest::addColumn<bool>("strip");
    QTest::newRow("kept") << false;
    QTest::newRow("--strip-metadata") << true;
  }

  void PartsSurviveRender() {
    QFETCH(bool, strip);
    const QVector<JpegMarkerSegment> kept = {
        {0xFE, QByteArray("Lovely smoke effect here\xE2\x80\xA6")},
        {0xE3, Payload("META\0\0\x01\x02", 8)},
    };
    JpegFixture fixture;
    fixture.width = 640;  // the layer lies well inside, on few of its MCUs
    fixture.height = 400;
    fixture.density_unit = 1;
    fixture.x_density = fixture.y_density = 144;
    fixture.segments = {kept[0], {0xE2, Payload("MPF\0MM\0*\0\0\0\x08", 12)}, kept[1]};
    QVERIFY(WriteFile(Path("photo.jpg"), MakeJpeg(fixture)));

    QStringList arguments = {"render", "--layers",      Path("layers.json"), Path("photo.jpg"),
                             "-o",     Path("out.jpg"), "--progress",        "json"};
    if (strip) arguments << "--strip-metadata";
    const CommandRun run = Run(arguments);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QJsonObject line = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(line.value("status").toString(), QStringLiteral("written"));
    // The photo kept its coding, and its parts all the same.
    QCOMPARE(line.value("way").toString(), QStringLiteral("lossless"));
    QCOMPARE(line.value("message").toString(),
             QStringLiteral("left out the MPF index and the images it lists"));

    const QByteArray output = ReadFile(Path("out.jpg"));
    QCOMPARE(JfifDensity(output), QStringLiteral("1 144 144"));
    QVERIFY(SegmentsOf(output, 0xE2, QByteArray("MPF", 3)).isEmpty());
    QCOMPARE(SegmentsOf(output, 0xFE), strip ? QVector<JpegMarkerSegment>{} : kept.mid(0, 1));
    QCOMPARE(SegmentsOf(output, 0xE3), strip ? QVector<JpegMarkerSegment>{} : kept.mid(1, 1));
  }

  // The input's sampling is kept unless --subsampling names another.
  void SamplingKeptUnlessChosen_data() {
    QTest::addColumn<int>("luma_h");
    QTest::addColumn<int>("luma_v");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected");
    QTest::newRow("4:4:4") << 1 << 1 << ""
                           << "1x1 1x1 1x1";
    QTest::newRow("4:2:2") << 2 << 1 << ""
                           << "2x1 1x1 1x1";
    QTest::newRow("4:2:0") << 2 << 2 << ""
                           << "2x2 1x1 1x1";
    QTest::newRow("4:4:0") << 1 << 2 << ""
                           << "1x2 1x1 1x1";
    QTest::newRow("4:1:1") << 4 << 1 << ""
                           << "4x1 1x1 1x1";
    QTest::newRow("4:1:1 written 4:2:2") << 4 << 1 << "422"
                                         << "2x1 1x1 1x1";
    QTest::newRow("4:2:2 written 4:4:4") << 2 << 1 << "444"
                                         << "1x1 1x1 1x1";
  }

  void SamplingKeptUnlessChosen() {
    QFETCH(int, luma_h);
    QFETCH(int, luma_v);
    QFETCH(QString, option);
    QFETCH(QString, expected);
    JpegFixture fixture;
    fixture.luma_h = luma_h;
    fixture.luma_v = luma_v;
    QVERIFY(WriteFile(Path("sampled.jpg"), MakeJpeg(fixture)));
    QStringList arguments = {"render", "--layers",     Path("layers.json"), Path("sampled.jpg"),
                             "-o",     Path("out.jpg")};
    if (!option.isEmpty()) arguments << "--subsampling" << option;
    const CommandRun run = Run(arguments);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QByteArray output = ReadFile(Path("out.jpg"));
    QCOMPARE(SamplingFactors(output), expected);
    QCOMPARE(QImage::fromData(output).size(), QSize(fixture.width, fixture.height));
  }

 private:
  QString Path(const QString& relative) const { return dir_->filePath(relative); }

  std::unique_ptr<QTemporaryDir> dir_;
};

QTEST_MAIN(RenderJpegPartsTest)
#include "render_jpeg_parts_test.moc"
