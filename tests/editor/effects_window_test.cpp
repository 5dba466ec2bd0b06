// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QTest>

#include "document/row_effects.h"
#include "window_harness.h"

// The effects windows of the two groups: what they show, what an added layer records of them,
// what loading a row puts back, and that a picture's turn enables its rotation box.

namespace {

// Drives the window through widgets found by name and checks effects in both directions: controls
// are set and the added row is read back with ReadRowEffects, then a stored row is loaded back
// into the controls. The harness activates the window and keeps the outcome in `active`. Each test
// builds its own harness and adds its own rows before reading them.
struct EffectsHarness : Harness {
  EffectsHarness() {
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
  }
  template <typename T>
  T* Control(const QString& name) const {
    return Find<T>(name);
  }
  // Needs at least one row in the table, as last() must not be called on an empty list.
  StampEffects LastRowEffects() const { return ReadRowEffects(Table()->Rows().last()); }
  // Mouse events of an item view arrive at its viewport, and visualRect() gives viewport
  // coordinates, so the two fit together. The view takes a double click only on the cell pressed
  // before it, hence a click at the same point first.
  void LoadRow(int row) const {
    auto* list = Find<QTableView>(QStringLiteral("列表"));
    const QPoint at = list->visualRect(Table()->index(row, 2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  bool active = false;
};

}  // namespace

class EffectsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void TextEffectsTravelWithTheLayer() {
    EffectsHarness h;
    QVERIFY(h.active);
    auto* dialog = h.Find<QDialog>(QStringLiteral("文字效果"));
    QVERIFY(dialog && !dialog->isVisible());
    h.Click(QStringLiteral("文字效果按钮"));
    QVERIFY(dialog->isVisible());

    h.Control<QCheckBox>(QStringLiteral("文字模板"))->setChecked(true);
    h.Control<QDoubleSpinBox>(QStringLiteral("文字描边宽度"))->setValue(2);
    h.Find<QLineEdit>(QStringLiteral("文字描边颜色"))->setText(QStringLiteral("#ffffff"));
    h.Control<QCheckBox>(QStringLiteral("文字阴影"))->setChecked(true);
    h.Control<QDoubleSpinBox>(QStringLiteral("文字阴影模糊"))->setValue(4);
    h.Control<QCheckBox>(QStringLiteral("文字转动"))->setChecked(true);
    h.Control<QDoubleSpinBox>(QStringLiteral("文字转动角度"))->setValue(-30);
    h.Control<QComboBox>(QStringLiteral("文字平铺"))->setCurrentIndex(2);
    h.Click(QStringLiteral("文字添加至列表"));

    const StampEffects added = h.LastRowEffects();
    QVERIFY(added.is_template);
    QCOMPARE(added.outline->width, 2.0);
    QCOMPARE(added.outline->colour, QColor(Qt::white));
    QCOMPARE(added.shadow->blur, 4.0);
    // The test sets no shadow colour, so this is what the window supplies by itself: black at
    // alpha 128.
    QCOMPARE(added.shadow->colour, QColor(0, 0, 0, 128));
    QVERIFY(!added.box);
    // -30 comes back as the same turn in positive degrees: -30 + 360 = 330.
    QCOMPARE(*added.angle, 330.0);
    QCOMPARE(added.tiling->pattern, StampTiling::Pattern::kDiagonal);

    // A plain layer added next records no effects; loading the first puts them back.
    dialog->close();
    h.Control<QComboBox>(QStringLiteral("文字平铺"))->setCurrentIndex(0);
    for (const char* name : {"文字模板", "文字阴影", "文字转动"}) {
      h.Control<QCheckBox>(QString::fromUtf8(name))->setChecked(false);
    }
    // Width 0 is what switches the outline off here. Its colour box still holds #ffffff, and that
    // alone must not count as an effect below.
    h.Control<QDoubleSpinBox>(QStringLiteral("文字描边宽度"))->setValue(0);
    h.Click(QStringLiteral("文字添加至列表"));
    QVERIFY(!h.Table()->Rows().last().HasEffectCells());
    // The controls were cleared above, so a checked shadow and an angle of 330 can only come from
    // row 0.
    h.LoadRow(0);
    QVERIFY(h.Control<QCheckBox>(QStringLiteral("文字阴影"))->isChecked());
    QCOMPARE(h.Control<QDoubleSpinBox>(QStringLiteral("文字转动角度"))->value(), 330.0);
  }

  void PictureTurnEnablesTheRotationBox() {
    EffectsHarness h;
    auto* rotation = h.Edit(QStringLiteral("水印旋转"));
    QVERIFY(!rotation->isEnabled());
    h.Click(QStringLiteral("图片效果按钮"));
    QVERIFY(!h.Find<QWidget>(QStringLiteral("图片转动角度")));  // the rotation box holds it
    h.Control<QCheckBox>(QStringLiteral("图片转动"))->setChecked(true);
    QVERIFY(rotation->isEnabled());
    rotation->setText(QStringLiteral("90"));
    // The test creates no such file; the path text is enough for the row to be added.
    h.Edit(QStringLiteral("导入路径"))->setText(QStringLiteral("logo.png"));
    h.Click(QStringLiteral("图片添加至列表"));
    QCOMPARE(*h.LastRowEffects().angle, 90.0);
    QCOMPARE(h.Table()->Rows().last().cells[kRotationColumn], QStringLiteral("90"));

    h.Control<QCheckBox>(QStringLiteral("图片转动"))->setChecked(false);
    QVERIFY(!rotation->isEnabled());
    // The test leaves the 90 it typed earlier, so the missing angle is down to the cleared check
    // box.
    h.Click(QStringLiteral("图片添加至列表"));
    QVERIFY(!h.LastRowEffects().angle);
  }
};

QTEST_MAIN(EffectsWindowTest)
#include "effects_window_test.moc"
