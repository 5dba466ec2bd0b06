// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QString>
#include <QVector>
#include <memory>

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

  PassCache();
  ~PassCache();
  PassCache(const PassCache&) = delete;
  PassCache& operator=(const PassCache&) = delete;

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
  class Impl;  // the kept pictures, listed layers and canvas, under one lock
  std::unique_ptr<Impl> impl_;
};
