// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
// The window's presets: saved from the list and the batch window, loaded as one import.
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QUndoStack>

#include "batch/preset.h"
#include "editor/batch_dialog.h"
#include "engine/image_codec.h"
#include "layer_rows.h"
#include "window_harness.h"

namespace {

LayerRow TextRow(const QString& text) {
  return RowOfCells({"1", "Txt", "2", "2", "20", "255", "0", "0", "WenQuanYi Micro Hei", text,
                     "255", "Null", "Null"});
}

QStringList Texts(const LayerTable& table) {
  QStringList texts;
  for (const LayerRow& row : table.Rows()) texts << row.Cell(kTextColumn);
  return texts;
}

}  // namespace

class PresetFlowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    data_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", data_->path().toUtf8());
  }

  // Saved with the batch window's options while it is open; chosen again, the list comes back as
  // one step to undo and the batch window takes the options.
  void SavesAndLoads() {
    Harness h;
    h.Table()->ReplaceRows({TextRow("shop"), TextRow("mark")});
    h.Click(QStringLiteral("batchButton"));
    auto* batch = h.Find<BatchDialog>(QStringLiteral("batchDialog"));
    QVERIFY(batch);
    h.Find<QLineEdit>(QStringLiteral("batchSuffix"))->setText(QStringLiteral("_shop"));
    h.Find<QComboBox>(QStringLiteral("batchFormat"))->setCurrentIndex(2);  // JPEG
    h.messages.text_answer = QStringLiteral("shop");
    h.Click(QStringLiteral("presetSave"));
    QCOMPARE(h.messages.messages.last().title, QStringLiteral("成功"));
    const Result<QByteArray> saved = ReadFileWithReason(PresetPath("shop"));
    QVERIFY(saved);
    const Result<PresetOutput> output = ReadPresetOutput(*saved);
    QVERIFY(output && output->suffix == QStringLiteral("_shop"));
    QCOMPARE(*output->format, std::optional<ImageFormat>(ImageFormat::kJpeg));

    h.Table()->ReplaceRows({TextRow("other")});
    h.Find<QLineEdit>(QStringLiteral("batchSuffix"))->setText(QStringLiteral("_x"));
    auto* box = h.Find<QComboBox>(QStringLiteral("presetBox"));
    const int steps = h.window.findChild<QUndoStack*>()->count();
    box->showPopup();
    box->hidePopup();
    const int index = box->findText(QStringLiteral("shop"));
    QVERIFY(index > 0);
    emit box->activated(index);
    QCOMPARE(Texts(*h.Table()), (QStringList{"shop", "mark"}));
    QCOMPARE(h.Find<QLineEdit>(QStringLiteral("batchSuffix"))->text(), QStringLiteral("_shop"));
    QCOMPARE(h.window.findChild<QUndoStack*>()->count(), steps + 1);
    h.window.findChild<QUndoStack*>()->undo();
    QCOMPARE(Texts(*h.Table()), QStringList{"other"});
  }

  // A name that cannot be a file's is refused; an existing preset is replaced only when asked.
  void RefusesNamesAndAsksBeforeReplacing() {
    Harness h;
    h.Table()->ReplaceRows({TextRow("one")});
    h.messages.text_answer = QStringLiteral("../up");
    h.Click(QStringLiteral("presetSave"));
    QCOMPARE(h.messages.messages.last().title, QStringLiteral("出错了"));
    QVERIFY(!QFile::exists(QDir(PresetFolder()).filePath("../up.json")));

    h.messages.text_answer = QStringLiteral("kept");
    h.Click(QStringLiteral("presetSave"));
    const QByteArray first = *ReadFileWithReason(PresetPath("kept"));
    h.Table()->ReplaceRows({TextRow("two")});
    h.messages.answer = false;
    h.Click(QStringLiteral("presetSave"));
    QVERIFY(h.messages.questions.last().text.contains(QStringLiteral("已存在")));
    QCOMPARE(*ReadFileWithReason(PresetPath("kept")), first);
  }

  // A preset that is not a layer list is listed greyed with its reason and never loaded; one is
  // deleted only after asking.
  void ListsBrokenPresetsAndDeletes() {
    QVERIFY(QDir().mkpath(PresetFolder()));
    QFile broken(PresetPath("broken"));
    QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("{\"PicCfg\":") > 0);
    broken.close();
    Harness h;
    h.Table()->ReplaceRows({TextRow("mine")});
    h.messages.text_answer = QStringLiteral("good");
    h.Click(QStringLiteral("presetSave"));
    auto* box = h.Find<QComboBox>(QStringLiteral("presetBox"));
    box->showPopup();
    box->hidePopup();
    const int bad = box->findText(QStringLiteral("broken"));
    QVERIFY(bad > 0);
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    QVERIFY(!model->item(bad)->isEnabled());
    QVERIFY(box->itemData(bad, Qt::ToolTipRole)
                .toString()
                .contains(QStringLiteral("not a layer list")));

    box->setCurrentIndex(box->findText(QStringLiteral("good")));
    h.messages.answer = false;
    h.Click(QStringLiteral("presetDelete"));
    QVERIFY(QFile::exists(PresetPath("good")));
    h.messages.answer = true;
    h.Click(QStringLiteral("presetDelete"));
    QVERIFY(!QFile::exists(PresetPath("good")));
    QCOMPARE(box->findText(QStringLiteral("good")), -1);
    QCOMPARE(Texts(*h.Table()), QStringList{"mine"});
  }

 private:
  std::unique_ptr<QTemporaryDir> data_;
};

QTEST_MAIN(PresetFlowTest)
#include "preset_flow_test.moc"
