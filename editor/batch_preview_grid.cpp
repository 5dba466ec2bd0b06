// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/batch_preview_grid.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "editor/batch_preview.h"

namespace {

// Shows the photos as rows of buttons whose positions follow the order of the list. SetPhotos
// rebuilds the buttons and must come before SetThumbnail, which finds its button by index in that
// same list. Until a thumbnail arrives, a button carries just the file name, and a click emits the
// full path.
constexpr int kColumns = 4;

// The thumbnail centred in the box every thumbnail gets, so that photos of any shape line up with
// their names under them.
QImage Boxed(const QImage& thumbnail) {
  QImage boxed(BatchPreview::kThumbnailBox, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so the margins around the thumbnail must be cleared.
  boxed.fill(Qt::transparent);
  QPainter painter(&boxed);
  // Bounds the size without enlarging it: a 100x150 thumbnail keeps its size and is drawn at x =
  // 50, y = 0.
  const QSize size = thumbnail.size().boundedTo(boxed.size());
  painter.drawImage(
      QRect(QPoint((boxed.width() - size.width()) / 2, (boxed.height() - size.height()) / 2), size),
      thumbnail);
  return boxed;
}

}  // namespace

BatchPreviewGrid::BatchPreviewGrid(QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout(this)) {
  setObjectName(QStringLiteral("batchPreviewGrid"));
  grid_->setContentsMargins(4, 4, 4, 4);
  grid_->setSpacing(6);
  grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void BatchPreviewGrid::SetPhotos(const QStringList& photos) {
  // An unchanged list keeps its buttons, and so the thumbnails already on them.
  if (photos == photos_) return;
  qDeleteAll(thumbs_);
  thumbs_.clear();
  photos_ = photos;
  for (int i = 0; i < photos.size(); ++i) {
    auto* thumb = new QToolButton(this);
    thumb->setObjectName(QStringLiteral("batchThumb"));
    thumb->setAutoRaise(true);
    thumb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    thumb->setIconSize(BatchPreview::kThumbnailBox);
    thumb->setText(QFileInfo(photos[i]).fileName());
    thumb->setToolTip(photos[i]);
    connect(thumb, &QToolButton::clicked, this,
            [this, path = photos[i]] { emit PhotoClicked(path); });
    // Fills row by row: with four columns, photo 5 goes to row 1, column 1.
    grid_->addWidget(thumb, i / kColumns, i % kColumns);
    thumbs_.append(thumb);
  }
}

void BatchPreviewGrid::SetThumbnail(int index, const QImage& thumbnail, const QString& note) {
  // Guards both lists, as thumbs_ and photos_ have equal length.
  if (index < 0 || index >= thumbs_.size()) return;
  QToolButton* thumb = thumbs_[index];
  const QString name = QFileInfo(photos_[index]).fileName();
  thumb->setIcon(thumbnail.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Boxed(thumbnail))));
  // A warning or failure shows under the thumbnail too: a sign before the name.
  thumb->setText(note.isEmpty() ? name : QStringLiteral("⚠ ") + name);
  thumb->setToolTip(note.isEmpty() ? photos_[index] : photos_[index] + QLatin1Char('\n') + note);
}
