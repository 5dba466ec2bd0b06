// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/row_effects.h"

#include <QTest>

#include "document/build_pass_input.h"
#include "document/layer_editing.h"

// The effect cells of a row: what they read as, what is written back, and that a row without
// them draws as before.

namespace {

// Starts from a default text row and overwrites cells in list order, so a later pair for the same
// column wins. CellsRead relies on this: its " Grid " replaces the "grid" placed before it.
LayerRow TextRowWith(const QVector<std::pair<int, QString>>& cells) {
  LayerRow row = TextLayerRow(TextLayerFields{});
  for (const auto& [column, text] : cells) row.Cell(column) = text;
  return row;
}

// Sets every effect that these tests cover, each with values the reader accepts. The lengths have
// short exact decimals, so they can pass through cell text and still compare equal.
StampEffects Everything() {
  StampEffects effects;
  effects.is_template = true;
  effects.outline = TextOutline{2.5, QColor(QStringLiteral("#ff102030"))};
  effects.shadow = TextShadow{3, -4, 4, QColor(QStringLiteral("#80000000"))};
  effects.box = BackgroundBox{6, 3, QColor(QStringLiteral("#40ffffff"))};
  effects.angle = 30;
  effects.tiling = StampTiling{StampTiling::Pattern::kDiagonal, 5, 7.5, 45};
  return effects;
}

}  // namespace

// Checks the effect cells in both directions. Effects are written through TextLayerRow and read by
// ReadRowEffects, and the other readers of a row, TextFieldsOfRow and BuildPassInput, must come to
// the same result.
class RowEffectsTest : public QObject {
  Q_OBJECT

 private slots:
  void WrittenEffectsReadBack() {
    TextLayerFields fields;
    fields.effects = Everything();
    const LayerRow row = TextLayerRow(fields);
    // A fully opaque colour drops its alpha: "#ff102030" is written as "#102030". The shadow's
    // alpha is 80, so that colour keeps all eight digits.
    QCOMPARE(row.Cell(kOutlineColourColumn), QStringLiteral("#102030"));
    QCOMPARE(row.Cell(kShadowColourColumn), QStringLiteral("#80000000"));
    QCOMPARE(row.Cell(kRotationColumn), QStringLiteral("30"));  // a turn's angle lives there
    std::optional<LayoutProblem> problem;
    QVERIFY(ReadRowEffects(row, &problem) == Everything());
    // The optional is filled only when a cell cannot be read, so an empty one means that the whole
    // row was understood.
    QVERIFY(!problem);
    QVERIFY(TextFieldsOfRow(row).effects == Everything());
    QVERIFY(BuildPassInput({}, {row}, PreviewMode::kListOnly).layers[0].effects == Everything());
  }

  void RowsWithoutEffectCellsDrawAsBefore() {
    // An old picture row turned by its rotation cell stays unturned: the cell is read only
    // with the turn flag.
    LayerRow picture = PictureLayerRow(PictureLayerFields{});
    picture.Cell(kRotationColumn) = QStringLiteral("1");
    const LayerRow text = TextLayerRow(TextLayerFields{});
    // A filled rotation cell does not count as an effect cell by itself, so old picture rows are
    // still seen as having none.
    QVERIFY(!picture.HasEffectCells() && !text.HasEffectCells());
    const PassInput input = BuildPassInput({}, {text, picture}, PreviewMode::kListOnly);
    QVERIFY(!input.layers[0].effects.HasAny());
    QVERIFY(!input.layers[1].effects.HasAny());
  }

  void CellsRead_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");  // empty: reads
    QTest::newRow("outline -5") << int(kOutlineWidthColumn) << "-5"
                                << "is not a length from 0 to 500";
    QTest::newRow("blur 10000") << int(kShadowBlurColumn) << "10000"
                                << "is not a length from 0 to 250";
    // An offset may be negative, so its limit applies to the distance either way and the reason
    // names no lower bound. Widths and blurs start at 0.
    QTest::newRow("shadow offset far") << int(kShadowXColumn) << "-600"
                                       << "is beyond 500";
    QTest::newRow("colour by name") << int(kBoxColourColumn) << "red"
                                    << "is not a colour (#RRGGBB or #AARRGGBB)";
    QTest::newRow("colour short") << int(kBoxColourColumn) << "#fff"
                                  << "is not a colour (#RRGGBB or #AARRGGBB)";
    QTest::newRow("template yes") << int(kTemplateColumn) << "yes"
                                  << "is not 0 or 1";
    QTest::newRow("template 0") << int(kTemplateColumn) << "0"
                                << "";
    QTest::newRow("tile spiral") << int(kTileColumn) << "spiral"
                                 << "is not a tiling (grid or diagonal)";
    // Blanks around the word and its capitals do not matter.
    QTest::newRow("tile Grid") << int(kTileColumn) << " Grid "
                               << "";
    QTest::newRow("gap -1") << int(kTileGapXColumn) << "-1"
                            << "is not a length from 0 to 1000000";
    // 1e9 is the limit itself and still reads; the next row's 1e10 lies beyond it.
    QTest::newRow("tile angle 1e9") << int(kTileAngleColumn) << "1e9"
                                    << "";
    QTest::newRow("tile angle 1e10") << int(kTileAngleColumn) << "1e10"
                                     << "is beyond 1000000000";
    // NaN needs a check of its own, since each ordering comparison with it is false and a plain
    // "greater than the limit" test would let it through.
    QTest::newRow("tile angle nan") << int(kTileAngleColumn) << "nan"
                                    << "is not a number";
  }
  void CellsRead() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    // Tile cells count only with a tiling given.
    LayerRow row = TextRowWith({{kTileColumn, "grid"}, {column, text}});
    std::optional<LayoutProblem> problem;
    ReadRowEffects(row, &problem);
    if (reason.isEmpty()) {
      // The condition keeps the reason from being read out of an empty optional.
      QVERIFY2(!problem, problem ? qPrintable(problem->reason) : "");
    } else {
      QVERIFY(problem);
      QCOMPARE(problem->column, column);
      QCOMPARE(problem->reason, reason);
    }
  }

  void DefaultsAndAngles() {
    // Gives one or two cells per effect and leaves the others to their defaults. A single filled
    // cell is enough for an outline or a shadow to exist; with no box cell filled there is no box.
    const StampEffects read = ReadRowEffects(TextRowWith({{kOutlineWidthColumn, "2"},
                                                          {kShadowBlurColumn, "4"},
                                                          {kTurnColumn, "1"},
                                                          {kRotationColumn, "-90"},
                                                          {kTileColumn, "grid"},
                                                          {kTileAngleColumn, "1e9"}}));
    QCOMPARE(read.outline->colour, QColor(Qt::black));
    // The default shadow is black at alpha 128, about half transparent, unlike the opaque default
    // outline.
    QCOMPARE(read.shadow->colour, QColor(0, 0, 0, 128));
    QCOMPARE(read.shadow->dx, 0.0);
    QVERIFY(!read.box);
    // Angles are brought into one positive turn: -90 + 360 = 270.
    QCOMPARE(*read.angle, 270.0);
    QCOMPARE(read.tiling->angle, 280.0);  // 1e9 = 2777777 turns and 280 degrees
    // A text row's rotation cell is "Null": turned by nothing.
    QCOMPARE(*ReadRowEffects(TextRowWith({{kTurnColumn, "1"}})).angle, 0.0);
    // An outline of width 0 draws nothing.
    QVERIFY(!ReadRowEffects(TextRowWith({{kOutlineWidthColumn, "0"}})).outline);
  }
};

QTEST_MAIN(RowEffectsTest)
#include "row_effects_test.moc"
