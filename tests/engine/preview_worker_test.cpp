// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/preview_worker.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

#include "engine/image_codec.h"
#include "engine/main_image_cache.h"
#include "engine/stamping.h"
#include "test_images.h"

namespace {

PassLayer TextLayer(int x) {
  PassLayer layer;
  layer.kind = PassLayer::Kind::kText;
  layer.text = TextStamp{
      QStringLiteral("WenQuanYi Micro Hei"), 20, 255, 0, 255, -1, QStringLiteral("预览"), x, 5};
  return layer;
}

}  // namespace

class PreviewWorkerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(tmp_.isValid());
    red_path_ = Write(QStringLiteral("red.png"), Encode(SolidImage(300, 200, Qt::red)));
    blue_path_ = Write(QStringLiteral("blue.png"), Encode(SolidImage(64, 48, Qt::blue)));
  }

  // The first request is superseded: only the second one's preview and progress arrive.
  void SecondRequestSupersedesFirst() {
    PreviewWorker worker;
    QSignalSpy ready(&worker, &PreviewWorker::PreviewReady);
    QList<QPair<int, int>> progress;
    QList<QThread*> progress_threads;
    // Direct, so the slot runs on whichever thread emits.
    connect(
        &worker, &PreviewWorker::ProgressChanged, this,
        [&](int value, int maximum) {
          progress.append({value, maximum});
          progress_threads.append(QThread::currentThread());
        },
        Qt::DirectConnection);

    PassInput first;
    first.main_image_path = red_path_;
    for (int i = 0; i < 30; ++i) first.layers.append(TextLayer(i * 8));
    PassInput second;
    second.main_image_path = blue_path_;
    second.layers = {TextLayer(1), TextLayer(20)};
    second.edited = TextLayer(30);

    worker.Request(first);
    worker.Request(second);
    QVERIFY(ready.wait(10000));
    worker.WaitForIdle();
    QCoreApplication::sendPostedEvents();  // any late queued signal

    QCOMPARE(ready.count(), 1);
    const QImage image = ready.at(0).at(0).value<QImage>();
    QCOMPARE(image.size(), QSize(64, 48));
    QVERIFY(Near(PixelAt(image, 60, 45), qRgb(0, 0, 255), 0));
    QCOMPARE(progress, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    for (QThread* thread : progress_threads) QCOMPARE(thread, QThread::currentThread());
    QVERIFY(ready.at(0).at(1).value<QImage>().isNull());  // no shown area given
  }

  // With a shown area, each preview comes with a copy shrunk smoothly to fit it; one that fits
  // comes as it is.
  void PreviewComesShrunkForTheShownArea() {
    PreviewWorker worker;
    QSignalSpy ready(&worker, &PreviewWorker::PreviewReady);
    PassInput input;
    input.main_image_path = red_path_;
    worker.SetShownArea(QSize(100, 100));
    worker.Request(input);
    QVERIFY(ready.wait(10000));
    const QImage image = ready.at(0).at(0).value<QImage>();
    const QImage shown = ready.at(0).at(1).value<QImage>();
    QCOMPARE(shown.size(), QSize(100, 66));
    QCOMPARE(shown, image.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    worker.SetShownArea(QSize(400, 400));
    worker.Request(input);
    QVERIFY(ready.wait(10000));
    QCOMPARE(ready.at(1).at(1).value<QImage>(), ready.at(1).at(0).value<QImage>());
  }

  void EachRequestAfterDeliveryIsDelivered() {
    PreviewWorker worker;
    QSignalSpy ready(&worker, &PreviewWorker::PreviewReady);
    PassInput input;
    input.main_image_path = blue_path_;
    worker.Request(input);
    QVERIFY(ready.wait(10000));
    input.main_image_path = tmp_.filePath(QStringLiteral("missing.png"));
    worker.Request(input);
    QVERIFY(ready.wait(10000));
    QCOMPARE(ready.count(), 2);
    QCOMPARE(ready.at(0).at(0).value<QImage>().size(), QSize(64, 48));
    QVERIFY(ready.at(1).at(0).value<QImage>().isNull());
  }

  // Destroying the worker stops a running pass and waits for it: nothing of the pass runs on.
  void DestroyedWhileRunning() {
    // The canvas is the test's own pixels, so whatever the pass draws after its decode shows.
    QImage pixels(300, 200, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::green);
    const QImage untouched = pixels.copy();
    QSemaphore decoding;
    auto worker = std::make_unique<PreviewWorker>(
        nullptr, [&](const QString&, const std::atomic<bool>& stop) {
          decoding.release();
          // The worker is destroyed while the pass still decodes.
          QDeadlineTimer patience(10000);
          while (!stop.load() && !patience.hasExpired()) QThread::yieldCurrentThread();
          return QImage(pixels.bits(), pixels.width(), pixels.height(), pixels.bytesPerLine(),
                        pixels.format());
        });
    PassInput input;
    input.main_image_path = red_path_;
    for (int i = 0; i < 30; ++i) input.layers.append(TextLayer(i * 8));
    worker->Request(input);
    QVERIFY(decoding.tryAcquire(1, 10000));
    worker.reset();                        // returns once the pass has stopped
    QCOMPARE(pixels, untouched);           // it stopped before its first layer: nothing was drawn
    QCoreApplication::sendPostedEvents();  // nothing is delivered to the destroyed worker
  }

  // While a pass decodes, newer requests replace each other: only the latest one runs after it,
  // and only its picture arrives.
  void SupersededRequestsNeverStart() {
    QSemaphore decoding;
    QSemaphore go_on;
    QMutex mutex;
    QStringList decoded;
    PreviewWorker worker(nullptr, [&](const QString& path, const std::atomic<bool>&) {
      {
        QMutexLocker lock(&mutex);
        decoded.append(QFileInfo(path).fileName());
      }
      if (path == red_path_) {
        decoding.release();
        go_on.acquire();
      }
      return MakeCanvas(DecodeImageFile(path));
    });
    QSignalSpy ready(&worker, &PreviewWorker::PreviewReady);
    PassInput input;
    input.main_image_path = red_path_;
    input.layers = {TextLayer(1), TextLayer(20)};
    worker.Request(input);
    QVERIFY(decoding.tryAcquire(1, 10000));  // the first pass is in its decode
    for (const QString& name : {QStringLiteral("first.png"), QStringLiteral("second.png")}) {
      input.main_image_path = tmp_.filePath(name);
      worker.Request(input);
    }
    input.main_image_path = blue_path_;
    worker.Request(input);
    go_on.release();
    worker.WaitForIdle();
    QCoreApplication::sendPostedEvents();

    QCOMPARE(decoded, QStringList({QStringLiteral("red.png"), QStringLiteral("blue.png")}));
    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready.at(0).at(0).value<QImage>().size(), QSize(64, 48));
  }

  // A kept canvas serves the next pass over the same file once, and never a changed file.
  void MainImageCacheKeepsOnlyTheSameFile() {
    const QString path = Write(QStringLiteral("changing.png"), Encode(SolidImage(30, 20, Qt::red)));
    MainImageCache cache;
    const QImage first = cache.TakeCanvas(path);
    QCOMPARE(first.size(), QSize(30, 20));
    cache.KeepLast(first);
    QCOMPARE(cache.TakeCanvas(path).cacheKey(), first.cacheKey());   // kept, not decoded again
    QVERIFY(cache.TakeCanvas(path).cacheKey() != first.cacheKey());  // handed out once

    cache.KeepLast(cache.TakeCanvas(path));
    QVERIFY(
        !Write(QStringLiteral("changing.png"), Encode(SolidImage(40, 10, Qt::green))).isEmpty());
    const QImage second = cache.TakeCanvas(path);
    QCOMPARE(second.size(), QSize(40, 10));
    QCOMPARE(PixelAt(second, 1, 1), qRgb(0, 255, 0));
    cache.KeepLast(second);
    QVERIFY(QFile::remove(path));
    QVERIFY(cache.TakeCanvas(path).isNull());
  }

 private:
  QString Write(const QString& name, const QByteArray& bytes) {
    return WriteFile(tmp_.filePath(name), bytes);
  }

  QTemporaryDir tmp_;
  QString red_path_;
  QString blue_path_;
};

QTEST_MAIN(PreviewWorkerTest)
#include "preview_worker_test.moc"
