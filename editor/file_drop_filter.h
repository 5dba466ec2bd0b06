// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

/// The local paths of the urls, in their order; remote urls are left out.
QStringList LocalPaths(const QList<QUrl>& urls);
/// The got-file text of dropped paths as a path box shows it: one path alone, or each path
/// followed by CR LF when there are several.
QString GotFileText(const QStringList& paths);
QString GotFileText(const QList<QUrl>& urls);

/// Makes a widget a drop area for files dragged from the shell (text/uri-list of local files).
/// Such drags are accepted and FilesDropped carries their local paths; every other drag goes
/// to the widget as before. While disabled, file drags are refused.
class FileDropFilter : public QObject {
  Q_OBJECT

 public:
  /// Watches `area` (for an item view, pass its viewport) and is owned by it.
  explicit FileDropFilter(QWidget* area);

  void SetEnabled(bool enabled) { enabled_ = enabled; }

 signals:
  void FilesDropped(const QStringList& paths);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool enabled_ = true;
};
