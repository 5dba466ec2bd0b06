// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/layer_list_editor.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QTest>
#include <QUndoStack>
#include <algorithm>

#include "document/layer_editing.h"
#include "document/layer_table.h"

namespace {

LayerRow TextRow(const QString& text) {
  TextLayerFields fields;
  fields.text = text;
  return TextLayerRow(fields);
}

/// The same edits done directly on a vector of rows: what the list must hold without undo.
struct PlainList {
  QVector<LayerRow> rows;

  void Append(LayerRow row) { rows.append(NumberedForAppend(std::move(row), int(rows.size()))); }
  void Delete(const QVector<int>& at) {
    for (auto it = at.crbegin(); it != at.crend(); ++it) rows.removeAt(*it);
  }
  bool Move(const QVector<int>& at, int step) {
    if (at.isEmpty() || at.first() + step < 0 || at.last() + step >= rows.size()) return false;
    // Each moved row swaps with the neighbour in front of it, the front-most row first.
    if (step < 0) {
      for (const int row : at) rows.swapItemsAt(row, row - 1);
    } else {
      for (auto it = at.crbegin(); it != at.crend(); ++it) rows.swapItemsAt(*it, *it + 1);
    }
    return true;
  }
  void Update(int row, LayerRow layer) {
    layer.cells[kNumberColumn] = rows[row].cells[kNumberColumn];
    rows[row] = layer;
  }
};

/// Some distinct ascending rows of a list of `count`, possibly none.
QVector<int> SomeRows(QRandomGenerator& random, int count) {
  QVector<int> rows;
  const int wanted = count == 0 ? 0 : int(random.bounded(std::min(count, 4)) + 1);
  for (int row = 0; row < count; ++row) {
    if (int(random.bounded(count)) < wanted) rows.append(row);
  }
  return rows;
}

}  // namespace

class LayerListEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Any sequence of edits, undos and redos leaves the list the plain edits give, step for step:
  // the history is the plain list after each edit, and undo and redo walk it.
  void RandomEditsUndosAndRedosLoseNothing() {
    LayerTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    LayerListEditor editor(table, nullptr);
    QRandomGenerator random(20261216);
    QVector<QVector<LayerRow>> history = {{}};
    int at = 0;
    const auto edited = [&](const PlainList& plain) {
      history.resize(at + 1);
      history.append(plain.rows);
      ++at;
    };
    for (int step = 0; step < 1500; ++step) {
      PlainList plain{history[at]};
      const int count = int(plain.rows.size());
      const QVector<int> some = SomeRows(random, count);
      const LayerRow layer = TextRow(QString::number(step));
      switch (random.bounded(10)) {
        case 0:
        case 1:
          editor.Append(layer);
          plain.Append(layer);
          edited(plain);
          break;
        case 2:
          editor.Delete(some);
          plain.Delete(some);
          if (!some.isEmpty()) edited(plain);
          break;
        case 3:
        case 4: {
          const int direction = random.bounded(2) == 0 ? -1 : 1;
          const bool moved = plain.Move(some, direction);
          QCOMPARE(editor.Move(some, direction), moved);
          if (moved) edited(plain);
          break;
        }
        case 5:
          if (count > 0) {
            const int row = int(random.bounded(count));
            editor.Update(row, layer);
            plain.Update(row, layer);
            edited(plain);
          }
          break;
        case 6: {
          // An import of a few rows, one that fails, or now and then a clear.
          const int kind = int(random.bounded(3));
          QVector<LayerRow> imported(int(random.bounded(30)), TextRow(QStringLiteral("imported")));
          if (kind == 0) {
            editor.RecordReplacement(QStringLiteral("import"),
                                     [&] { table.ReplaceRows(imported); });
            plain.rows = imported;
          } else if (kind == 1) {
            editor.RecordReplacement(QStringLiteral("failed import"), [] {});
          } else {
            editor.Clear();
            plain.rows.clear();
          }
          if (plain.rows != history[at]) edited(plain);
          break;
        }
        case 7:
        case 8:
          editor.Undo();
          at = std::max(at - 1, 0);
          break;
        default:
          editor.Redo();
          at = std::min(at + 1, int(history.size()) - 1);
          break;
      }
      QCOMPARE(editor.Stack()->index(), at);
      QVERIFY2(table.Rows() == history[at], qPrintable(QStringLiteral("step %1").arg(step)));
    }
  }

  void ImportOfManyRowsComesBackInOneStep() {
    LayerTable table;
    LayerListEditor editor(table, nullptr);
    editor.Append(TextRow(QStringLiteral("mine")));
    const QVector<LayerRow> before = table.Rows();
    editor.RecordReplacement(QStringLiteral("import"), [&] {
      table.ReplaceRows(QVector<LayerRow>(500, TextRow(QStringLiteral("imported"))));
    });
    QCOMPARE(table.RowCount(), 500);
    editor.Undo();
    QCOMPARE(table.Rows(), before);
    editor.Redo();
    QCOMPARE(table.RowCount(), 500);
  }

  void FailedImportLeavesNoStep() {
    LayerTable table;
    LayerListEditor editor(table, nullptr);
    editor.Append(TextRow(QStringLiteral("mine")));
    editor.RecordReplacement(QStringLiteral("import"), [] {});
    QCOMPARE(editor.Stack()->count(), 1);
    editor.Undo();
    QCOMPARE(table.RowCount(), 0);
  }

  // An import that lets the window handle events must not interleave other edits with its own.
  void EditsWaitForARunningImport() {
    LayerTable table;
    LayerListEditor editor(table, nullptr);
    editor.RecordReplacement(QStringLiteral("import"), [&] {
      editor.Append(TextRow(QStringLiteral("during")));
      editor.Undo();
      table.ReplaceRows({TextRow(QStringLiteral("imported"))});
    });
    QCOMPARE(editor.Stack()->count(), 1);
    QCOMPARE(table.CellText(0, kTextColumn), QStringLiteral("imported"));
  }
};

QTEST_MAIN(LayerListEditorTest)
#include "layer_list_editor_test.moc"
