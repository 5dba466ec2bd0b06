// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <QVector>
#include <atomic>
#include <memory>

#include "engine/pass_input.h"

/// Makes the batch window's thumbnails off the window's thread: the layer list drawn onto the
/// first inputs in the order render takes them, as render draws them (placed at each photo's full
/// size, drawn onto a reduced decode), on as many threads as there are cores. Each Request
/// supersedes the one before: its photos not yet begun are never begun and whatever it still
/// delivers is dropped. Signals arrive on the owner's thread.
class BatchPreview : public QObject {
  Q_OBJECT

 public:
  /// Photos shown at most, and the box each thumbnail fits in.
  static constexpr int kMaxPhotos = 12;
  static constexpr QSize kThumbnailBox{200, 150};

  explicit BatchPreview(QObject* parent = nullptr);
  ~BatchPreview() override;  ///< stops the running request and waits for it

  /// Lists the inputs (files and folders, as render reads its arguments) and draws `layers` onto
  /// the first kMaxPhotos of them.
  void Request(const QStringList& inputs, const QVector<PassLayer>& layers, bool recursive = false);
  /// Blocks until no request runs (tests and shutdown); delivers nothing itself.
  void WaitForIdle();

 signals:
  /// The photos of the latest request, in order; their thumbnails follow.
  void Listed(const QStringList& photos);
  /// The thumbnail of photos[index] (fitting kThumbnailBox; null when the photo cannot be read),
  /// with what render would say of it: a layer off it or mostly cut, or why it cannot be read.
  void ThumbnailReady(int index, const QImage& thumbnail, const QString& note);

 private:
  class Impl;  // the layers made ready, kept while the list stays the same

  std::unique_ptr<Impl> d_;
  QThreadPool runner_;                       ///< one thread: requests run one after another
  QThreadPool thumbnails_;                   ///< the thumbnails of one request, side by side
  std::shared_ptr<std::atomic<bool>> stop_;  ///< the latest request's
  quint64 generation_ = 0;                   ///< the latest request's; on the owner's thread
};
