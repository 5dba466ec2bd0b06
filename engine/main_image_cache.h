// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

/// The canvas of a main image that a superseded pass made but did not draw on, kept for the next
/// pass while the file stays the same (path, size and modification time): the pass that
/// replaces a superseded one does not decode the photo again. A canvas is handed out, never
/// shared with a pass that draws, so drawing copies nothing. Not thread-safe: one pass at a time
/// uses it.
class MainImageCache {
 public:
  /// MakeCanvas of the image at path: the kept canvas when it is that file's (it is then no
  /// longer kept), else decoded now; null when the file cannot be decoded.
  QImage TakeCanvas(const QString& path);
  /// Keeps the canvas that the last TakeCanvas gave, which its pass will not draw on.
  void KeepLast(const QImage& canvas);
  /// Bytes of pixels kept now.
  qint64 Bytes() const { return kept_.sizeInBytes(); }

 private:
  struct FileStamp {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp StampOf(const QString& path);

  FileStamp last_;  ///< the file of the last TakeCanvas, as it was before its decode
  FileStamp kept_stamp_;
  QImage kept_;
};
