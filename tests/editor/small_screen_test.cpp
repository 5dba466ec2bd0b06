// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "offscreen_screen.h"
#include "window_harness.h"

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  // On a laptop's screen every control of the window is in view without scrolling: the
  // controls wrap and narrow, and the canvas shrinks. In both languages, before and after a
  // photo as wide as the screen is loaded.
  void EveryControlIsInView_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("photo");
    for (const bool english : {false, true}) {
      for (const bool photo : {false, true}) {
        QTest::addRow("%s, %s", english ? "English" : "Chinese", photo ? "photo" : "start")
            << english << photo;
      }
    }
  }
  void EveryControlIsInView() {
    QFETCH(bool, english);
    QFETCH(bool, photo);
    auto english_texts = std::make_unique<QTranslator>();
    if (english) {
      QVERIFY(english_texts->load(QStringLiteral(":/i18n/imarok_en.qm")));
      QCoreApplication::installTranslator(english_texts.get());
    }
    Harness h;
    QVERIFY(h.exposed);
    if (photo) {
      h.Edit(QStringLiteral("导入主路径"))
          ->setText(WriteImage(h.Path("photo.png"), QSize(1920, 1080)));
      QTRY_VERIFY(!h.Canvas()->Picture().isNull());
    }
    const QRect screen = h.window.screen()->availableGeometry();
    QVERIFY(screen.contains(h.window.frameGeometry()));
    const auto* scroll = h.window.findChild<QScrollArea*>();
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    int checked = 0;
    for (QWidget* control : h.window.findChildren<QWidget*>()) {
      if (control->objectName().isEmpty() || control->window() != &h.window ||
          !control->isVisibleTo(&h.window)) {
        continue;
      }
      const QRect place(control->mapTo(&h.window, QPoint(0, 0)), control->size());
      QVERIFY2(h.window.rect().contains(place), qPrintable(control->objectName()));
      ++checked;
    }
    QVERIFY(checked > 50);
    QCoreApplication::removeTranslator(english_texts.get());
  }
};

int main(int argc, char* argv[]) {
  return RunOnOffscreenScreen<SmallScreenTest>(argc, argv, QSize(1280, 720));
}
#include "small_screen_test.moc"
