// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/file_drop_filter.h"

#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

namespace {

/// Drags the mime data onto the widget and drops it there; whether the drop was accepted.
bool Drop(QWidget* widget, QMimeData* mime) {
  // The events go straight to the widget, with no real drag behind them. sendEvent() returns only
  // after they are handled, so isAccepted() can be read at once. The mime data stays the caller's
  // and must outlive the call.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &enter);
  // As in a real drag, a refused enter means no drop follows; false may therefore come from either
  // step.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &drop);
  return drop.isAccepted();
}

}  // namespace

class FileDropFilterTest : public QObject {
  Q_OBJECT

 private slots:
  void FormsGotFileText_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("expected");
    const QUrl a = QUrl::fromLocalFile(QStringLiteral("/tmp/a b.png"));
    const QUrl b = QUrl::fromLocalFile(QStringLiteral("/tmp/方案.zorv"));
    const QUrl web(QStringLiteral("https://example.org/c.png"));
    QTest::newRow("one file: its path alone") << QList<QUrl>{a} << QStringLiteral("/tmp/a b.png");
    // With several files every path ends in CR LF, the last one included; a single path has none.
    QTest::newRow("two files: each path + CR LF")
        << QList<QUrl>{a, b} << QStringLiteral("/tmp/a b.png\r\n/tmp/方案.zorv\r\n");
    // Remote urls are left out before the files are counted: one local file remains, so its path
    // stands alone without CR LF.
    QTest::newRow("remote urls are not files")
        << QList<QUrl>{web, b} << QStringLiteral("/tmp/方案.zorv");
    QTest::newRow("nothing local") << QList<QUrl>{web} << QString();
  }
  void FormsGotFileText() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, expected);
    QCOMPARE(GotFileText(urls), expected);
  }

  void DropsFilesOnlyWhileEnabled() {
    QLineEdit edit(QStringLiteral("before"));
    auto* filter = new FileDropFilter(&edit);
    QSignalSpy dropped(filter, &FileDropFilter::FilesDropped);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.png"))});
    QVERIFY(Drop(&edit, &files));
    QCOMPARE(dropped.count(), 1);
    // First emission, first argument: the signal carries local paths, not urls.
    QCOMPARE(dropped.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/x.png")});
    QCOMPARE(edit.text(), QStringLiteral("before"));  // the filter, not the box, takes it

    filter->SetEnabled(false);
    QVERIFY(!Drop(&edit, &files));
    // The spy counts over the whole test, so 1 is still the drop made while enabled.
    QCOMPARE(dropped.count(), 1);
  }

  void LeavesOtherDragsToTheWidget() {
    QLineEdit edit;
    auto* filter = new FileDropFilter(&edit);
    QSignalSpy dropped(filter, &FileDropFilter::FilesDropped);
    QMimeData text;
    text.setText(QStringLiteral("typed"));
    // The result is ignored on purpose: whether a line edit takes text is its own affair, and only
    // the filter's silence is checked.
    Drop(&edit, &text);
    QCOMPARE(dropped.count(), 0);
  }
};

QTEST_MAIN(FileDropFilterTest)
#include "file_drop_filter_test.moc"
