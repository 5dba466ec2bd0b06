// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/build_pass_input.h"

#include <QTest>

namespace {

// Hands rows of text cells, and in some tests the fields of a layer being edited, to
// BuildPassInput and compares the layers that come out. Row makes a row with fixed cells in which
// a test varies the kind, the style index and the mode index. The preview mode decides whether the
// edited layer is taken from the text fields, the picture fields or not at all. The last test
// covers when that edited layer is left out because the last row already draws it.
LayerRow Row(const QString& kind, const QString& style = QStringLiteral("0"),
             const QString& mode = QStringLiteral("0")) {
  LayerRow row;
  // The cells count by position from 0: 1 is the kind, 2 and 3 are x and y, 4 the size, 5 the
  // colour, 6 the style, 7 the mode, 8 the family, 9 the text or picture path, 10 the text's
  // opacity and 11 the zoom.
  row.cells = {QStringLiteral("9"),
               kind,
               QStringLiteral("11"),
               QStringLiteral("-12"),
               QStringLiteral("24"),
               QStringLiteral("255"),
               style,
               mode,
               QStringLiteral("Arial"),
               QStringLiteral("/pics/a.png"),
               QStringLiteral("200"),
               QStringLiteral("50"),
               QStringLiteral("90")};
  return row;
}

using StyleHint = QPair<int, int>;

}  // namespace

class BuildPassInputTest : public QObject {
  Q_OBJECT

 private slots:
  // Each "Txt" row maps its index cells; an index outside 0..5 keeps the previous text row's.
  void TextRowsMapStyleAndHint_data() {
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QList<StyleHint>>("mapped");
    // Neither mapping is a plain copy: style index 3 gives 8 and 5 gives 3, while mode indexes 0
    // to 5 give the hints -1, 0, 4, 3, 1 and 2.
    QTest::newRow("every index") << QStringList{"0", "1", "2", "3", "4", "5"}
                                 << QStringList{"0", "1", "2", "3", "4", "5"}
                                 << QList<StyleHint>{{0, -1}, {1, 0}, {2, 4},
                                                     {8, 3},  {4, 1}, {3, 2}};
    // The starting hint is 0, which differs from the -1 that mode index 0 maps to.
    QTest::newRow("first row out of range starts at 0")
        << QStringList{"7", "-1"} << QStringList{"6", "99"} << QList<StyleHint>{{0, 0}, {0, 0}};
    // Style and hint carry over separately: in the third row style 6 is out of range and keeps 3,
    // while mode 3 is valid and gives its own hint 3.
    QTest::newRow("carried from the previous text row")
        << QStringList{"5", "7", "6"} << QStringList{"2", "-1", "3"}
        << QList<StyleHint>{{3, 4}, {3, 4}, {3, 3}};
    // "Null" counts as a valid 0, so the second row gets style 0 and hint -1 and does not keep the
    // 1 and 4 before it.
    QTest::newRow("Null maps as index 0") << QStringList{"1", "Null"} << QStringList{"2", "Null"}
                                          << QList<StyleHint>{{1, 4}, {0, -1}};
    // The full-width 5 maps to style 3, the 3 after a full-width blank to hint 3, and "2px" and
    // "4th" are read as 2 and 4.
    QTest::newRow("full-width and trailing text")
        << QStringList{"５", "2px"} << QStringList{"　3", "4th"}
        << QList<StyleHint>{{3, 3}, {2, 1}};
  }
  void TextRowsMapStyleAndHint() {
    QFETCH(QStringList, styles);
    QFETCH(QStringList, modes);
    QFETCH(QList<StyleHint>, mapped);
    QVector<LayerRow> rows;
    for (int i = 0; i < styles.size(); ++i) {
      rows << Row(QStringLiteral("Txt"), styles[i], modes[i]);
      // A picture row with valid indexes follows each text row. If it took part in the carrying,
      // the next text row out of range would get style 4 and hint 1.
      rows << Row(QStringLiteral("Pic"), QStringLiteral("4"), QStringLiteral("4"));
    }
    const PassInput input =
        BuildPassInput(QStringLiteral("main.png"), rows, PreviewMode::kListOnly);
    QCOMPARE(input.layers.size(), rows.size());
    for (int i = 0; i < mapped.size(); ++i) {
      // The text rows sit at the even places, with a picture row after each.
      const PassLayer& layer = input.layers[2 * i];
      QCOMPARE(layer.kind, PassLayer::Kind::kText);
      QCOMPARE(StyleHint(layer.text.style, layer.text.hint), mapped[i]);
    }
  }

  void TextRowCells() {
    const PassInput input = BuildPassInput(QStringLiteral("main.png"), {Row(QStringLiteral("Txt"))},
                                           PreviewMode::kListOnly);
    QCOMPARE(input.main_image_path, QStringLiteral("main.png"));
    QVERIFY(!input.edited);
    const TextStamp& t = input.layers.at(0).text;
    QCOMPARE(t.family, QStringLiteral("Arial"));
    QCOMPARE(t.size, 24);
    QCOMPARE(t.colour, 255);
    QCOMPARE(t.opacity, 200);
    // A text row takes its text from the same cell that gives a picture row its path.
    QCOMPARE(t.text, QStringLiteral("/pics/a.png"));
    QCOMPARE(t.x, 11);
    QCOMPARE(t.y, -12);
  }

  // Every kind but "Txt" (exactly) is a picture read from cell 9, unturned, at (x, y), once.
  void OtherKindsArePictures_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("Pic") << QStringLiteral("Pic");
    QTest::newRow("txt") << QStringLiteral("txt");
    QTest::newRow("TXT") << QStringLiteral("TXT");
    // The blank at the end is not trimmed away, so the kind does not match.
    QTest::newRow("Txt with a blank") << QStringLiteral("Txt ");
    QTest::newRow("empty") << QString();
  }
  void OtherKindsArePictures() {
    QFETCH(QString, kind);
    const PassInput input = BuildPassInput(QString(), {Row(kind)}, PreviewMode::kListOnly);
    const PassLayer& layer = input.layers.at(0);
    QCOMPARE(layer.kind, PassLayer::Kind::kPicture);
    QCOMPARE(layer.picture_path, QStringLiteral("/pics/a.png"));
    QCOMPARE(layer.picture.placement, 0);
    QCOMPARE(layer.picture.x, 11);
    QCOMPARE(layer.picture.y, -12);
    QCOMPARE(layer.picture.zoom, 50);
    QCOMPARE(layer.picture.repeat, 1);
    // The row holds 90 in its last cell, and this must not turn the picture.
    QCOMPARE(layer.picture.rotate_flip, 0);
  }

  void EditedTextLayerCarriesMapping() {
    TextLayerFields text;
    // Out of range, so the style comes from the last text row in the list, whose index 4 maps to
    // 4. The mode index 2 is valid and gives hint 4.
    text.style_index = -1;
    text.mode_index = 2;
    // Full-width digits are read as 30, and the "7px" below as 7, just as in the cells of a row.
    text.size = QStringLiteral("３０");
    text.x = QStringLiteral("7px");
    const QVector<LayerRow> rows = {Row(QStringLiteral("Txt"), QStringLiteral("4"))};
    const PassInput input = BuildPassInput(QStringLiteral("m.jpg"), rows, PreviewMode::kText, text);
    QVERIFY(input.edited);
    QCOMPARE(input.edited->kind, PassLayer::Kind::kText);
    QCOMPARE(input.edited->text.style, 4);
    QCOMPARE(input.edited->text.hint, 4);
    QCOMPARE(input.edited->text.size, 30);
    QCOMPARE(input.edited->text.x, 7);
    QCOMPARE(input.edited->text.family, text.family);
    QCOMPARE(input.edited->text.text, text.text);
  }

  void EditedPictureLayer() {
    PictureLayerFields picture;
    // No such file needs to exist: the path is passed on as it stands.
    picture.path = QStringLiteral("/no/such/file.png");
    picture.x = QStringLiteral("-3");
    // "Null" in a number box is read as 0, which is the zoom expected below.
    picture.zoom = QStringLiteral("Null");
    picture.rotation = QStringLiteral("180");
    const PassInput input = BuildPassInput(QString(), {}, PreviewMode::kPicture, {}, picture);
    QVERIFY(input.layers.isEmpty());
    QVERIFY(input.edited);
    QCOMPARE(input.edited->kind, PassLayer::Kind::kPicture);
    QCOMPARE(input.edited->picture_path, picture.path);
    QCOMPARE(input.edited->picture.x, -3);
    QCOMPARE(input.edited->picture.zoom, 0);
    QCOMPARE(input.edited->picture.rotate_flip, 0);
    QCOMPARE(input.edited->picture.placement, 0);
  }

  // An edited layer that equals the last row (just added, unchanged) is that row: drawn once.
  void EditedLayerEqualToTheLastRowIsDrawnOnce_data() {
    // The test picks its branch by this text, in places by how it starts or ends, so a new case
    // needs a name that fits.
    QTest::addColumn<QString>("case_name");
    QTest::addColumn<bool>("edited_drawn");
    QTest::newRow("text just added") << "text just added" << false;
    QTest::newRow("text changed after adding") << "text changed" << true;
    QTest::newRow("picture just added") << "picture just added" << false;
    QTest::newRow("picture zoom changed") << "picture changed" << true;
    // Just the last row is compared, since a layer drawn further down the list may be covered by
    // later ones.
    QTest::newRow("equal to an earlier row only") << "earlier row" << true;
    QTest::newRow("text preview over a picture row") << "other kind" << true;
    QTest::newRow("renumbered row still the same layer") << "renumbered" << false;
    // The row holds its pixels on the main image it was added on, the boxes the offset.
    QTest::newRow("laid-out text just added") << "laid out" << false;
    QTest::newRow("laid-out text moved after adding") << "laid out, moved" << true;
    QTest::newRow("laid-out text resized after adding") << "laid out, resized" << true;
    QTest::newRow("text added with its design size") << "design" << false;
  }
  void EditedLayerEqualToTheLastRowIsDrawnOnce() {
    QFETCH(QString, case_name);
    QFETCH(bool, edited_drawn);
    TextLayerFields text;
    text.colour = QStringLiteral("255");
    text.opacity = QStringLiteral("128");
    PictureLayerFields picture;
    picture.path = QStringLiteral("/pics/logo.png");
    // This first row has opacity 200 against the 128 of the fields, so it can never be the one
    // that matches.
    QVector<LayerRow> rows = {Row(QStringLiteral("Txt"))};
    PreviewMode mode = PreviewMode::kText;
    if (case_name.startsWith(QLatin1String("picture")) ||
        case_name == QLatin1String("other kind")) {
      rows.append(PictureLayerRow(picture));
      // Changed after the row was made, so the row keeps the old zoom and the two differ.
      if (case_name == QLatin1String("picture changed")) picture.zoom = QStringLiteral("50");
      // In the "other kind" case the mode stays on text while the last row is a picture, so the
      // edited text has to be drawn.
      if (case_name != QLatin1String("other kind")) mode = PreviewMode::kPicture;
    } else if (case_name.startsWith(QLatin1String("laid out"))) {
      text.layout = LayoutChoice{Anchor::kBottomRight, true};
      text.x = QStringLiteral("3");
      text.y = QStringLiteral("2.5");
      text.size = QStringLiteral("8");
      TextLayerFields pixels = text;
      pixels.x = QStringLiteral("742");
      pixels.y = QStringLiteral("571");
      // The shorter side of the 800 by 600 image is 600, and 8 percent of that is 48.
      pixels.size = QStringLiteral("48");
      // The row's cells hold 742, 571 and 48, but its layout holds 3, 2.5 and 8. The edited fields
      // must be matched with the layout, or unchanged text would be drawn twice.
      rows.append(TextLayerRow(
          pixels, RowLayout{StampLayout{Anchor::kBottomRight,
                                        StampLayout::Unit::kShorterSidePercent, 3, 2.5, 8},
                            QSize(800, 600)}));
      if (case_name.endsWith(QLatin1String("moved"))) text.x = QStringLiteral("3.5");
      if (case_name.endsWith(QLatin1String("resized"))) text.size = QStringLiteral("9");
    } else if (case_name == QLatin1String("design")) {
      // A row that carries an image size but no layout must still equal fields without a layout.
      rows.append(TextLayerRow(text, RowLayout{std::nullopt, QSize(800, 600)}));
    } else {
      rows.append(TextLayerRow(text));
      rows.back().cells[kNumberColumn] = QStringLiteral("2");
      if (case_name == QLatin1String("text changed")) text.x = QStringLiteral("2");
      // The matching row is now the last but one, and the row after it differs.
      if (case_name == QLatin1String("earlier row")) rows.append(Row(QStringLiteral("Txt")));
      // The number cell has no part in the comparison, so 7 in place of 2 changes nothing.
      if (case_name == QLatin1String("renumbered")) rows.back().cells[kNumberColumn] = "7";
    }
    const PassInput input = BuildPassInput(QStringLiteral("m.png"), rows, mode, text, picture);
    // The list keeps its full length in each case: when the two are equal, it is the edited layer
    // that is dropped, not the row.
    QCOMPARE(input.layers.size(), rows.size());
    QCOMPARE(input.edited.has_value(), edited_drawn);
  }
};

QTEST_MAIN(BuildPassInputTest)
#include "build_pass_input_test.moc"
