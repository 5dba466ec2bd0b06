// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "document/layer_table.h"
#include "editor/live_preview.h"
#include "editor/main_window.h"
#include "editor/picture_save_flow.h"
#include "editor/preview_canvas.h"
#include "fakes.h"

inline QString WriteImage(const QString& path, const QSize& size,
                          const QColor& colour = Qt::white) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  image.save(path);
  return path;
}

/// Pixels of a clear red (the tests' red layers) in the image.
inline int RedPixels(const QImage& image) {
  int count = 0;
  const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < straight.height(); ++y) {
    for (int x = 0; x < straight.width(); ++x) {
      const QRgb c = straight.pixel(x, y);
      if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60) ++count;
    }
  }
  return count;
}

/// A window over fakes, shown on the offscreen platform, and a folder for its files.
struct Harness {
  Harness() {
    window.show();
    exposed = QTest::qWaitForWindowExposed(&window);
  }

  template <typename T = QWidget>
  T* Find(const QString& name) const {
    return window.findChild<T*>(name);
  }
  QLineEdit* Edit(const QString& name) const { return Find<QLineEdit>(name); }
  void Click(const QString& name) const { Find<QAbstractButton>(name)->click(); }
  PreviewCanvas* Canvas() const { return Find<PreviewCanvas>(QStringLiteral("预览图片框")); }
  LayerTable* Table() const {
    return qobject_cast<LayerTable*>(Find<QTableView>(QStringLiteral("列表"))->model());
  }
  QString Path(const QString& name) const { return folder.filePath(name); }
  /// The client height of a window as high as the screen allows.
  int ScreenHigh() const {
    return window.screen()->availableGeometry().height() -
           (window.frameGeometry().height() - window.height());
  }
  /// A white 120 × 80 main image and, as the edited text layer, a red square 60 pixels high.
  void EditRedSquareOnWhite() {
    Edit(QStringLiteral("导入主路径"))->setText(WriteImage(Path("main.png"), QSize(120, 80)));
    Edit(QStringLiteral("字体选择"))->setText(QStringLiteral("WenQuanYi Micro Hei"));
    Edit(QStringLiteral("字体大小"))->setText(QStringLiteral("60"));
    Edit(QStringLiteral("字体颜色"))->setText(QStringLiteral("255"));
    Edit(QStringLiteral("文本内容"))->setText(QStringLiteral("■"));
  }
  /// No preview runs, waits or is due: wait for this instead of sleeping to show that nothing
  /// arrives late.
  bool PreviewsIdle() const { return window.findChild<LivePreview*>()->Idle(); }
  /// Waits for the save running in the background and its message.
  void FinishSave() {
    window.findChild<PictureSaveFlow*>()->WaitForIdle();
    QTest::qWait(0);
    QCoreApplication::processEvents();
  }

  FakeFileChooser chooser;
  RecordingMessageSink messages;
  FakeClipboard clipboard;
  MainWindow window{chooser, messages, clipboard};
  QTemporaryDir folder;
  bool exposed = false;
};

inline void Drop(QWidget* target, const QStringList& paths) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  mime.setUrls(urls);
  // A drop goes to the widget that accepted the drag's entry, as from the shell.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}
