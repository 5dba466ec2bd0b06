// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/layer_table.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// A table of `rows` rows whose cell (r, c) holds "r:c"; cell 0 holds the 1-based number.
void Fill(LayerTable& table, int rows) {
  // Cell 0 counts from 1 but the other cells carry the 0-based row: row 1 has number "2" and "1:5"
  // in column 5. Since these texts stay with the row, a test can tell where a row came from after
  // it has moved.
  for (int r = 0; r < rows; ++r) {
    const int index = table.AppendRow();
    table.SetCellText(index, 0, QString::number(index + 1));
    for (int c = 1; c < LayerTable::ColumnCount(); ++c) {
      table.SetCellText(index, c, QStringLiteral("%1:%2").arg(r).arg(c));
    }
  }
}

/// Cell 0 of every row, joined by blanks.
QString Numbers(const LayerTable& table) {
  QStringList numbers;
  for (const LayerRow& row : table.Rows()) numbers.append(row.cells[0]);
  return numbers.join(u' ');
}

/// Counts every notification a view may get from the table.
struct NotificationCount {
  // The spies record from construction on. Create this after Fill, whose single-cell writes would
  // otherwise be counted as well.
  explicit NotificationCount(LayerTable& table)
      : inserted(&table, &QAbstractItemModel::rowsInserted),
        removed(&table, &QAbstractItemModel::rowsRemoved),
        reset(&table, &QAbstractItemModel::modelReset),
        layout(&table, &QAbstractItemModel::layoutChanged),
        data(&table, &QAbstractItemModel::dataChanged) {}
  qsizetype Total() const {
    return inserted.count() + removed.count() + reset.count() + layout.count() + data.count();
  }
  QSignalSpy inserted, removed, reset, layout, data;
};

}  // namespace

// Tests LayerTable in its two roles, as a store of LayerRow cells and as a Qt item model. Edits go
// through the table's own methods, and the results are read back both from those methods and from
// the model interface that views use.
class LayerTableTest : public QObject {
  Q_OBJECT

 private slots:
  void AppendRowGivesIndexAndEmptyCells() {
    LayerTable table;
    // The tester follows the model's signals and checks them against Qt's rules for item models
    // during each edit, so it has to exist before the first one. In QtTest mode a broken rule
    // fails the running test.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(table.RowCount(), 0);
    QCOMPARE(table.AppendRow(), 0);
    QCOMPARE(table.AppendRow(), 1);
    // RowCount is the table's own method and rowCount the one that Qt calls; the two must agree.
    QCOMPARE(table.RowCount(), 2);
    QCOMPARE(table.rowCount(), 2);
    // The 13 columns, then the layout columns.
    QCOMPARE(table.columnCount(), 34);  // the 13, the layout and the effect cells
    for (int c = 0; c < 34; ++c) QCOMPARE(table.CellText(1, c), QString());
  }

  void CellsKeepTextAsGiven() {
    LayerTable table;
    table.AppendRow();
    // Covers what a cell might be tempted to tidy up: surrounding blanks, a non-number, a null
    // string, a line break and a very long text. Nothing is trimmed, parsed or cut.
    const QString texts[] = {QStringLiteral(" -5 "), QStringLiteral("abc"), QString(),
                             QStringLiteral("两行\n文字"), QString(5000, u'x')};
    for (const QString& text : texts) {
      table.SetCellText(0, 9, text);
      QCOMPARE(table.CellText(0, 9), text);
      QCOMPARE(table.data(table.index(0, 9)).toString(), text);
    }
  }

  void SetCellTextNotifiesViews() {
    LayerTable table;
    table.AppendRow();
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    table.SetCellText(0, 4, QStringLiteral("24"));
    QCOMPARE(changed.count(), 1);
    // The first argument of dataChanged is the top left index of the changed area, which must be
    // the very cell that was written.
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), table.index(0, 4));
  }

  void MissingCellsReadEmpty_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("row 7 of 2") << 7 << 1;
    // Row 2 of 2 and column 34 are the first positions past the end, where an off-by-one bounds
    // check would show. The negative values test the lower bound.
    QTest::newRow("row 2 of 2") << 2 << 1;
    QTest::newRow("row -1") << -1 << 1;
    QTest::newRow("column 34") << 0 << 34;
    QTest::newRow("column -1") << 0 << -1;
  }
  void MissingCellsReadEmpty() {
    QFETCH(int, row);
    QFETCH(int, column);
    LayerTable table;
    Fill(table, 2);
    QCOMPARE(table.CellText(row, column), QString());
    // Writing to a missing cell is ignored: it neither adds rows to reach the index nor makes the
    // cell readable afterwards.
    table.SetCellText(row, column, QStringLiteral("ignored"));
    QCOMPARE(table.RowCount(), 2);
    QCOMPARE(table.CellText(row, column), QString());
    // Through the model a missing cell gives an invalid QVariant, while CellText gives an empty
    // string.
    QVERIFY(!table.data(table.index(row, column)).isValid());
  }

  void DeleteRowKeepsNumbers() {
    LayerTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Fill(table, 4);
    table.DeleteRow(1);
    QCOMPARE(table.RowCount(), 3);
    QCOMPARE(table.CellText(0, 0), QStringLiteral("1"));
    QCOMPARE(table.CellText(1, 0), QStringLiteral("3"));
    // "2:5" was filled in for row 2, now row 1, so the whole row has moved up and not just its
    // number.
    QCOMPARE(table.CellText(1, 5), QStringLiteral("2:5"));
    QCOMPARE(table.CellText(2, 0), QStringLiteral("4"));
    // 3 is now equal to the row count and thus just past the end. Such calls leave the table as it
    // is.
    for (int missing : {3, -1, 100}) table.DeleteRow(missing);
    QCOMPARE(table.RowCount(), 3);
    // The later row goes first, so that the earlier deletion does not shift it. Numbers 1, 3, 4
    // become 1, 3 and then only 3.
    table.DeleteRow(2);
    table.DeleteRow(0);
    QCOMPARE(table.RowCount(), 1);
    QCOMPARE(table.CellText(0, 0), QStringLiteral("3"));
  }

  void DeleteAllRowsEmpties() {
    LayerTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Fill(table, 3);
    table.DeleteAllRows();
    QCOMPARE(table.RowCount(), 0);
    QCOMPARE(table.CellText(0, 0), QString());
    QCOMPARE(table.AppendRow(), 0);
  }

  void ReplaceRowsShowsNewRows() {
    LayerTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Fill(table, 2);
    LayerRow row;
    row.cells[1] = QStringLiteral("Pic");
    // Replaces two rows by three, so the row count must follow the new list and not the old one.
    table.ReplaceRows({row, row, row});
    QCOMPARE(table.RowCount(), 3);
    QCOMPARE(table.CellText(2, 1), QStringLiteral("Pic"));
    QCOMPARE(table.Rows().size(), 3);
  }

  void WholeRowEditsNotifyOnce_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QVector<int>>("rows");
    QTest::addColumn<QString>("numbers");
    QTest::newRow("remove one run") << "remove" << QVector<int>{1, 2} << "1 4 5";
    // Indexes mean the rows as they stand before the edit. Taking out 0, 2 and 4 removes numbers
    // 1, 3 and 5, which would go wrong if each removal shifted the next index.
    QTest::newRow("remove apart") << "remove" << QVector<int>{0, 2, 4} << "2 4";
    // Index 5 does not exist among five rows, so the whole edit is refused and row 3 stays too. An
    // edit is done completely or not at all.
    QTest::newRow("remove missing") << "remove" << QVector<int>{3, 5} << "1 2 3 4 5";
    QTest::newRow("insert one run") << "insert" << QVector<int>{1, 2} << "1 a b 2 3 4 5";
    // Insert indexes are places in the finished table: of its seven rows, a takes place 0 and b
    // place 6.
    QTest::newRow("insert apart") << "insert" << QVector<int>{0, 6} << "a 1 2 3 4 5 b";
    // Two new rows make seven, so the last place is 6. Place 7 refuses the edit, including the
    // valid insertion at 0.
    QTest::newRow("insert beyond") << "insert" << QVector<int>{0, 7} << "1 2 3 4 5";
    QTest::newRow("up one run") << "up" << QVector<int>{2, 3} << "1 3 4 2 5";
    // Runs move as blocks: number 2 passes 1, and 4 and 5 pass 3 together, keeping their order.
    QTest::newRow("up apart") << "up" << QVector<int>{1, 3, 4} << "2 1 4 5 3";
    // Row 0 cannot go higher, so row 2 does not move either, and the selected rows keep their
    // distance.
    QTest::newRow("up from the top") << "up" << QVector<int>{0, 2} << "1 2 3 4 5";
    QTest::newRow("down apart") << "down" << QVector<int>{0, 2} << "2 1 4 3 5";
    QTest::newRow("down from the end") << "down" << QVector<int>{4} << "1 2 3 4 5";
    QTest::newRow("set") << "set" << QVector<int>{3} << "1 2 3 x 5";
  }

  // Rows keep their number (cell 0) wherever they go; every edit is one notification.
  void WholeRowEditsNotifyOnce() {
    QFETCH(QString, edit);
    QFETCH(QVector<int>, rows);
    QFETCH(QString, numbers);
    LayerTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Fill(table, 5);
    // Counting starts once the table is filled, so only the edit under test is seen.
    NotificationCount count(table);
    LayerRow a;
    a.cells[0] = QStringLiteral("a");
    LayerRow b;
    b.cells[0] = QStringLiteral("b");
    if (edit == "remove") table.RemoveRows(rows);
    // Rows and indexes are paired in order: a goes to the first place and b to the second.
    if (edit == "insert") table.InsertRows(rows, {a, b});
    if (edit == "up") table.MoveRows(rows, -1);
    if (edit == "down") table.MoveRows(rows, 1);
    if (edit == "set") {
      a.cells[0] = QStringLiteral("x");
      table.SetRow(rows.first(), a);
    }
    QCOMPARE(Numbers(table), numbers);
    const bool changed = numbers != QStringLiteral("1 2 3 4 5");
    // A refused edit has to be silent as well. One that succeeds gives a single notification
    // however many rows it touches.
    QCOMPARE(count.Total(), changed ? 1 : 0);
  }

  void MovedRowsKeepTheirSelection() {
    LayerTable table;
    Fill(table, 4);
    // Qt's selection models hold persistent indexes, so these two stand for a selection. One lies
    // in the row that moves and the other in the row it passes, and both must be updated.
    const QPersistentModelIndex moved(table.index(2, 3));
    const QPersistentModelIndex passed(table.index(1, 0));
    table.MoveRows({2}, -1);
    QCOMPARE(moved.row(), 1);
    QCOMPARE(moved.column(), 3);
    QCOMPARE(passed.row(), 2);
    QCOMPARE(moved.data().toString(), QStringLiteral("2:3"));
  }

  // Widths are the view's (the output panel's); the model gives titles and alignments.
  void ColumnsHaveTitlesAndAlignments_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("centred");
    // The position in this array is the column number, so a new column must be entered at its own
    // place and the 34 in the loop raised with it.
    const struct {
      const char* title;
      bool centred;
    } columns[] = {{"No.", false},          {"Type", true},
                   {"Position-X", false},   {"Position-Y", false},
                   {"Size", true},          {"T-Color", false},
                   {"T-Type", false},       {"T-Mode", false},
                   {"T-TF", false},         {"T-Text", false},
                   {"T-Tp", false},         {"P-Zoom", false},
                   {"P-Rotate", false},     {"L-Anchor", true},
                   {"L-Unit", true},        {"L-X", false},
                   {"L-Y", false},          {"L-Size", false},
                   {"Design", false},       {"E-Template", true},
                   {"E-Outline", false},    {"E-OutlineColor", false},
                   {"E-ShadowX", false},    {"E-ShadowY", false},
                   {"E-ShadowBlur", false}, {"E-ShadowColor", false},
                   {"E-BoxPadding", false}, {"E-BoxRadius", false},
                   {"E-BoxColor", false},   {"E-Turn", true},
                   {"E-Tile", true},        {"E-TileGapX", false},
                   {"E-TileGapY", false},   {"E-TileAngle", false}};
    for (int c = 0; c < 34; ++c) {
      QTest::addRow("%d %s", c, columns[c].title)
          << c << QString::fromLatin1(columns[c].title) << columns[c].centred;
    }
  }
  void ColumnsHaveTitlesAndAlignments() {
    QFETCH(int, column);
    QFETCH(QString, title);
    QFETCH(bool, centred);
    LayerTable table;
    table.AppendRow();
    QCOMPARE(LayerTable::ColumnTitle(column), title);
    QCOMPARE(table.headerData(column, Qt::Horizontal).toString(), title);
    // Views read the alignment as an int.
    const auto horizontal = [](const QVariant& v) {
      // Keeps only the horizontal bits, so a vertical flag in the model's answer does not upset
      // the comparison.
      return Qt::Alignment(v.toInt()) & Qt::AlignHorizontal_Mask;
    };
    const Qt::Alignment expected = centred ? Qt::AlignHCenter : Qt::AlignLeft;
    // Header and cells are both asked, because a title and the cells below it must line up the
    // same way.
    QCOMPARE(horizontal(table.headerData(column, Qt::Horizontal, Qt::TextAlignmentRole)), expected);
    QCOMPARE(horizontal(table.data(table.index(0, column), Qt::TextAlignmentRole)), expected);
  }

  void NoSuchColumnHasNoTitle() {
    LayerTable table;
    // Columns run from 0 to 33, so 34 is the first without a title.
    QCOMPARE(LayerTable::ColumnTitle(34), QString());
    QCOMPARE(LayerTable::ColumnTitle(-1), QString());
    QVERIFY(!table.headerData(34, Qt::Horizontal).isValid());
  }
};

QTEST_MAIN(LayerTableTest)
#include "layer_table_test.moc"
