// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "cli_fixtures.h"

// Layers placed on one size of photo, rendered onto others: fitted, kept in pixels, reported when
// they fall off, refused when their layout values are bad.

namespace {

// A 60 × 60 logo drawn at zoom 80 (48 × 48) 12 pixels in from the bottom-right corner of a
// 600 × 400 photo, made there (design size) with `extra` members after the twelve.
QString CornerLogo(const QString& extra = QStringLiteral(R"(,"PicL_Design":"600x400")")) {
  QString layer = PictureLayerJson(1, QStringLiteral("logo.png"), 540, 340, 80);
  layer.insert(layer.size() - 1, extra);
  return LayerListJson({layer});
}

}  // namespace

class RenderLayoutTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  QString Path(const QString& name) const { return dir_->filePath(name); }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("in")));
    QImage logo(60, 60, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(Path(QStringLiteral("logo.png"))));
    QVERIFY(Photo(600, 400, 0).save(Path(QStringLiteral("in/same.png"))));
    QVERIFY(Photo(400, 600, 1).save(Path(QStringLiteral("in/portrait.png"))));
    QVERIFY(Photo(300, 200, 2).save(Path(QStringLiteral("in/small.png"))));
  }

  void FitsOrKeepsPixels_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QRect>("same");
    QTest::addColumn<QRect>("portrait");
    QTest::addColumn<QRect>("small");
    // Fitted: 12 % of the shorter side for the logo, 3 % for the margin.
    QTest::newRow("fit") << "fit" << QRect(540, 340, 48, 48) << QRect(340, 540, 48, 48)
                         << QRect(270, 170, 24, 24);
    QTest::newRow("pixels") << "pixels" << QRect(540, 340, 48, 48) << QRect() << QRect();
  }
  void FitsOrKeepsPixels() {
    QFETCH(QString, layout);
    QFETCH(QRect, same);
    QFETCH(QRect, portrait);
    QFETCH(QRect, small);
    QVERIFY(WriteFile(Path("layers.json"), CornerLogo().toUtf8()));
    const CommandRun run = Run({"render", "--layers", Path("layers.json"), Path("in"), "--out",
                                Path("out"), "--layout", layout});
    QCOMPARE(run.status, 0);
    const QStringList names = {"same.png", "portrait.png", "small.png"};
    const QList<QRect> boxes = {same, portrait, small};
    for (int i = 0; i < names.size(); ++i) {
      const QImage written(Path("out/" + names[i]));
      QCOMPARE(ChangedArea(written, QImage(Path("in/" + names[i]))), boxes[i]);
    }
    // In pixels the logo lands off the portrait and the small photo, and says so.
    const bool reported = run.err.contains(Path("in/portrait.png") +
                                           ": layer 1 (picture logo.png) lands off the image");
    QCOMPARE(reported, layout == QLatin1String("pixels"));
    QCOMPARE(run.err.contains(Path("in/same.png")), false);
  }

  void StrictFailsImagesThatLoseAMark() {
    QVERIFY(WriteFile(Path("layers.json"), CornerLogo().toUtf8()));
    const CommandRun run = Run({"render", "--layers", Path("layers.json"), Path("in"), "--out",
                                Path("out"), "--layout", "pixels", "--strict"});
    QCOMPARE(run.status, 1);
    QVERIFY2(
        run.err.contains(Path("in/small.png") + ": layer 1 (picture logo.png) lands off the image"),
        qPrintable(run.err));
    QCOMPARE(FilesIn(Path("out")), QStringList{"same.png"});
  }

  void BadLayoutValueWritesNothing() {
    QVERIFY(WriteFile(Path("layers.json"),
                      CornerLogo(QStringLiteral(R"(,"PicL_Anchor":"12")")).toUtf8()));
    const CommandRun run =
        Run({"render", "--layers", Path("layers.json"), Path("in"), "--out", Path("out")});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(
                 R"(layer 1: PicL_Anchor "12" is not an anchor (a whole number from 0 to 9))"),
             qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(Path("out")));
  }

  void LayoutOptionIsChecked() {
    QVERIFY(WriteFile(Path("layers.json"), CornerLogo().toUtf8()));
    const CommandRun run = Run({"render", "--layers", Path("layers.json"), Path("in"), "--out",
                                Path("out"), "--layout", "stretch"});
    QCOMPARE(run.status, 2);
    QVERIFY(run.err.contains(QStringLiteral("--layout must be fit or pixels.")));
  }
};

QTEST_MAIN(RenderLayoutTest)
#include "render_layout_test.moc"
