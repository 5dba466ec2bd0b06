// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QImage>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QGridLayout;
class QToolButton;

/// The batch window's preview grid (`batchPreviewGrid`): one button (`batchThumb`) per photo,
/// showing its thumbnail and file name; its tooltip names the photo and what render would say of
/// it. A click on one says which photo it shows.
class BatchPreviewGrid : public QWidget {
  Q_OBJECT

 public:
  explicit BatchPreviewGrid(QWidget* parent = nullptr);

  /// Shows these photos, in order; a photo shown already keeps its thumbnail until a new one
  /// comes.
  void SetPhotos(const QStringList& photos);
  /// The thumbnail of photos[index] and the note on it (a null image: it cannot be shown).
  void SetThumbnail(int index, const QImage& thumbnail, const QString& note);

 signals:
  void PhotoClicked(const QString& path);

 private:
  QGridLayout* grid_ = nullptr;
  QStringList photos_;
  QVector<QToolButton*> thumbs_;
};
