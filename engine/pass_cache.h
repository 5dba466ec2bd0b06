// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

#include "engine/canvas_memory.h"
#include "engine/pass_input.h"

class PreparedLayers;
struct PrepareOptions;

/// What a preview keeps from one pass to the next beside the main image's canvas
/// (MainImageCache), so that a change of the edited layer draws only that layer again: the
/// picture files decoded and scaled, the listed layers made ready (PreparedLayers, rebuilt when
/// the layers or one of their files change), and the main image with the listed layers drawn. Files
/// are known by path, size and modification time: one changed or gone on disk is decoded again (or
/// draws nothing, as in any pass). All of it is dropped when the main image changes; together
/// it stays under kBudgetFactor times the main image's canvas as last kept (the listed layers'
/// canvas first, then pictures while they fit); beside that, one idle buffer of the canvas's size
/// serves the copies the edited layer is drawn on (DrawableCopy), so under 2.5 times in all.
/// Safe on several threads at once.
class PassCache {
 public:
  static constexpr double kBudgetFactor = 1.5;

  /// The picture as PreparePicture makes it for this zoom and turn; null when unreadable.
  QImage PreparedPicture(const QString& path, int zoom, int rotate_flip);
  /// A picture layer's picture as PictureSource makes it; null when unreadable.
  QImage PictureSourceOf(const PassLayer& layer);
  /// The listed layers made ready with these options (their pictures from PictureSourceOf): the
  /// set kept from an earlier pass when the layers, the seed and their files are the same.
  std::shared_ptr<const PreparedLayers> ListedLayers(const QVector<PassLayer>& layers,
                                                     const PrepareOptions& options);
  /// The canvas KeepListed kept for the same main image and listed layers, their files
  /// unchanged; null when there is none. `cut`, when given, receives the cut marks kept with it.
  QImage ListedCanvas(const PassInput& input, QVector<CutMark>* cut = nullptr);
  /// Keeps the main image with every listed layer of the input drawn, and the listed layers it
  /// shows less than half of; a main image other than the last one's drops everything kept and
  /// sets the budget from this canvas.
  void KeepListed(const PassInput& input, const QImage& canvas, const QVector<CutMark>& cut = {});
  /// A copy of a canvas this cache keeps, for a pass to draw its edited layer on; made in memory
  /// that earlier such copies gave back (CanvasMemory).
  QImage DrawableCopy(const QImage& canvas);
  /// Bytes of pixels held now, idle copy buffers counted.
  qint64 Bytes() const;

 private:
  /// A file as it stands on disk; a missing file has size -1.
  struct FileStamp {
    QString path;
    qint64 size = -1;
    qint64 modified_ms = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };
  struct PictureKey {
    FileStamp file;
    int zoom = 0;
    int rotate_flip = 0;
    friend bool operator==(const PictureKey&, const PictureKey&) = default;
    friend size_t qHash(const PictureKey& key, size_t seed = 0) {
      return qHashMulti(seed, key.file.path, key.file.size, key.file.modified_ms, key.zoom,
                        key.rotate_flip);
    }
  };
  struct Listed {
    FileStamp main;
    QVector<PassLayer> layers;
    QVector<FileStamp> pictures;
    QImage canvas;
    QVector<CutMark> cut;
  };
  struct ListedSet {
    QVector<PassLayer> layers;
    QVector<FileStamp> pictures;
    std::optional<quint32> random_seed;
    std::shared_ptr<const PreparedLayers> set;
  };
  /// The zoom of a picture kept turned but not scaled (PictureSource of a layer that depends on
  /// the canvas).
  static constexpr int kUnscaled = -1;

  QImage Picture(const QString& path, int zoom, int rotate_flip);
  static FileStamp StampOf(const QString& path);
  static QVector<FileStamp> PictureStamps(const QVector<PassLayer>& layers);
  qint64 BytesLocked() const;
  void ForgetPictureLocked(const FileStamp& now);

  CanvasMemory buffers_{2};  ///< the next preview is drawn while the last one is shown
  mutable QMutex mutex_;
  FileStamp main_stamp_;
  qint64 budget_ = 0;
  QHash<PictureKey, QImage> pictures_;
  Listed listed_;
  ListedSet listed_set_;
};
