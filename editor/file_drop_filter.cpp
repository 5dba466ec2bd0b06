// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/file_drop_filter.h"

#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QWidget>

// Takes the local files out of a drag and reports them through FilesDropped. The event filter sees
// drags before the area does. It accepts or refuses those that hold urls and leaves the rest
// alone.
QStringList LocalPaths(const QList<QUrl>& urls) {
  QStringList paths;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  }
  return paths;
}

QString GotFileText(const QList<QUrl>& urls) { return GotFileText(LocalPaths(urls)); }

QString GotFileText(const QStringList& paths) {
  if (paths.size() == 1) return paths.front();
  QString text;
  for (const QString& path : paths) text += path + QStringLiteral("\r\n");
  return text;
}

FileDropFilter::FileDropFilter(QWidget* area) : QObject(area) {
  area->setAcceptDrops(true);
  area->installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  // Drag enter and drag move events derive from QDropEvent, so the cast holds for all three types.
  auto* drop = static_cast<QDropEvent*>(event);
  const QMimeData* mime = drop->mimeData();
  if (!mime || !mime->hasUrls()) return QObject::eventFilter(watched, event);

  const QStringList paths = LocalPaths(mime->urls());
  if (!enabled_ || paths.isEmpty()) {
    // Returning true after ignore() keeps the area from taking the drag in its own way.
    drop->ignore();
    return true;
  }
  drop->acceptProposedAction();
  if (type == QEvent::Drop) emit FilesDropped(paths);
  return true;
}
