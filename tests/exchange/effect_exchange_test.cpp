// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QTemporaryDir>
#include <QTest>

#include "document/layer_editing.h"
#include "document/layer_table.h"
#include "document/row_effects.h"
#include "exchange/layer_json.h"
#include "exchange/scheme_workbook.h"

// The effect cells travel through layer JSON and scheme workbooks after the layout cells, appear
// only where a layer has them, and are refused, naming the layer, when they hold bad values.

namespace {

// Gives the tests one row with layout cells as well as effect cells, so that the order of the two
// groups can be checked.
LayerRow TextWithEverything() {
  TextLayerFields fields;
  fields.effects.is_template = true;
  fields.effects.outline = TextOutline{2, QColor(Qt::white)};
  fields.effects.shadow = TextShadow{3, 3, 4, QColor(0, 0, 0, 128)};
  fields.effects.box = BackgroundBox{6, 3, QColor(0, 0, 0, 64)};
  fields.effects.angle = 15;
  fields.effects.tiling = StampTiling{StampTiling::Pattern::kGrid, 10, 10, 30};
  LayerRow row = TextLayerRow(
      fields, RowLayout{StampLayout{Anchor::kBottomRight, {}, 3, 3, 0}, QSize(800, 600)});
  // The number cell has to match the row's place in the list, because the tests compare whole rows
  // after reading them back.
  row.cells[kNumberColumn] = QStringLiteral("2");
  return row;
}

LayerRow Plain() {
  LayerRow row = TextLayerRow(TextLayerFields{});
  row.cells[kNumberColumn] = QStringLiteral("1");
  return row;
}

}  // namespace

// The JSON and workbook tests share the two rows above. The workbook tests also share the
// temporary directory, so each uses a file name of its own.
class EffectExchangeTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

 private slots:
  void JsonCarriesEffectMembers() {
    const QString text = LayerJsonText({Plain(), TextWithEverything()});
    // Everything before the second layer's key belongs to the plain layer, so an effect member
    // found there would have been written without need.
    const qsizetype second = text.indexOf(QStringLiteral("\"Layer2\""));
    QVERIFY(!text.left(second).contains(QStringLiteral("PicE_")));  // only where given
    // The layout member and the first effect members are matched as one piece, which pins their
    // order as well as their values. The 800 by 600 size is written as 800x600 and white as
    // #ffffff.
    QVERIFY(
        text.contains(QStringLiteral(R"("PicL_Design":"800x600","PicE_Template":"1",)"
                                     R"("PicE_OutlineWidth":"2","PicE_OutlineColor":"#ffffff")")));
    QVERIFY(text.contains(QStringLiteral(R"("PicE_Turn":"1","PicE_Tile":"grid")")));
    const auto rows = ParseLayerJson(text);
    QVERIFY(rows);
    QCOMPARE(rows->at(0), Plain());
    QCOMPARE(rows->at(1), TextWithEverything());
  }

  void WorkbookCarriesEffectColumns() {
    // 13 + 6 + 15 columns: past z, the sheet's last single-letter column.
    const QString path = dir_.filePath(QStringLiteral("effects.zorv"));
    const QVector<LayerRow> rows = {Plain(), TextWithEverything()};
    QVERIFY(WriteSchemeWorkbook(rows, path));
    const auto read = ReadSchemeWorkbook(path);
    QVERIFY(read);
    QCOMPARE(*read, rows);
  }

  void BadEffectValuesAreRefused() {
    // The first layer has nothing but its kind and is accepted, so the refusal has to point at
    // layer 2. The blur of 10000 lies outside 0 to 250.
    const QString text =
        QStringLiteral(R"({"PicCfg":{"TotalLayer":"2","Layer1":{"PicType":"Txt"},)"
                       R"("Layer2":{"PicType":"Txt","PicE_ShadowBlur":"10000"}}})");
    const auto parsed = ParseLayerJson(text);
    QVERIFY(!parsed);
    QCOMPARE(parsed.Why().detail,
             QStringLiteral(R"(layer 2: PicE_ShadowBlur "10000" is not a length from 0 to 250)"));

    LayerRow bad = TextWithEverything();
    bad.Cell(kBoxColourColumn) = QStringLiteral("grey");
    const QString path = dir_.filePath(QStringLiteral("bad.zorv"));
    // Writing does not check the colour: the file is created with "grey" in it, and the refusal
    // comes only on reading.
    QVERIFY(WriteSchemeWorkbook({Plain(), bad}, path));
    const auto read = ReadSchemeWorkbook(path);
    QVERIFY(!read);
    // The message uses the workbook's column name, E-BoxColor, where the JSON reader gives the
    // member name with its PicE_ prefix.
    QCOMPARE(
        read.Why().detail,
        QStringLiteral(R"(layer 2: E-BoxColor "grey" is not a colour (#RRGGBB or #AARRGGBB))"));
  }
};

QTEST_MAIN(EffectExchangeTest)
#include "effect_exchange_test.moc"
