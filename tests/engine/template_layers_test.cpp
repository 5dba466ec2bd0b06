// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/template_layers.h"

#include <QTemporaryDir>
#include <QTest>

#include "engine/compositing_pass.h"
#include "test_images.h"
#include "text_layers.h"

namespace {

PassLayer Caption(const QString& text, bool is_template) {
  // Position and size are fixed, so two captions can differ only by their text and by whether it
  // is a template.
  return CaptionLayer(text, is_template, 20, 5, 5);
}

}  // namespace

class TemplateLayersTest : public QObject {
  Q_OBJECT

 private slots:
  // The pass fills templates in for its main image (as photo 0); other texts draw as written.
  void PassFillsInTheMainImage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("is_template");
    QTest::addColumn<QString>("drawn");
    // Photo 0 takes the counter's start value, 5, padded to two digits: 05.
    QTest::newRow("name, size, counter")
        << "{name}.{ext} {width}x{height} #{counter:5:2}" << true << "holiday.png 240x90 #05";
    QTest::newRow("missing field falls back") << "{camera|no camera}" << true << "no camera";
    QTest::newRow("braces of a plain text stay") << "{name}" << false << "{name}";
    // One unknown token keeps the whole text as written: even {name}, which is known, is not
    // filled in.
    QTest::newRow("unknown token draws as written") << "{nope} {name}" << true << "{nope} {name}";
    QTest::newRow("unbalanced brace draws as written") << "{name" << true << "{name";
  }
  void PassFillsInTheMainImage() {
    QFETCH(QString, text);
    QFETCH(bool, is_template);
    QFETCH(QString, drawn);
    QTemporaryDir dir;
    // The first row's expected text depends on this file name and on the 240 × 90 size.
    const QString path = WriteFile(dir.filePath(QStringLiteral("holiday.png")),
                                   Encode(SolidImage(240, 90, Qt::white)));
    QVERIFY(!path.isEmpty());
    // The expected text is drawn by the same pass as a plain caption, so the comparison does not
    // depend on how the font renders.
    const QImage expected =
        RunCompositingPass(PassInput{path, {Caption(drawn, false)}, std::nullopt});
    // A template can reach the pass as the edited layer or among the layers; both ways must give
    // the same picture.
    for (const bool edited : {false, true}) {
      PassInput input{path, {}, std::nullopt};
      if (edited) {
        input.edited = Caption(text, is_template);
      } else {
        input.layers = {Caption(text, is_template)};
      }
      QVERIFY(SamePixels(RunCompositingPass(input), expected));
    }
  }
};

QTEST_MAIN(TemplateLayersTest)
#include "template_layers_test.moc"
