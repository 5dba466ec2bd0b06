#include "engine/preview_worker.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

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
    QTest::qWait(100);  // let any late queued signal arrive

    QCOMPARE(ready.count(), 1);
    const QImage image = ready.at(0).at(0).value<QImage>();
    QCOMPARE(image.size(), QSize(64, 48));
    QVERIFY(Near(PixelAt(image, 60, 45), qRgb(0, 0, 255), 0));
    QCOMPARE(progress, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    for (QThread* thread : progress_threads) QCOMPARE(thread, QThread::currentThread());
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

  void DestroyedWhileRunning() {
    PassInput input;
    input.main_image_path = red_path_;
    for (int i = 0; i < 30; ++i) input.layers.append(TextLayer(i * 8));
    auto worker = std::make_unique<PreviewWorker>();
    worker->Request(input);
    worker.reset();  // stops the pass and waits for it
    QTest::qWait(50);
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
