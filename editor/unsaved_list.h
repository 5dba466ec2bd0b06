// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QObject>
#include <QString>
#include <QVector>
#include <optional>

#include "document/layer_row.h"

class LayerTable;
class QUndoStack;

/// Whether the layer list holds changes not yet saved or exported, and, once given a file, a copy
/// of such a list kept there after every change (so that it survives a crash); the file goes
/// when the list matches what was saved last. Window's thread only.
class UnsavedList : public QObject {
  Q_OBJECT

 public:
  /// ~/.local/share/imarok/autosave.json: in the generic data folder of QStandardPaths.
  static QString DefaultPath();

  /// Watches the steps on `stack` that change `table`; both must outlive it.
  UnsavedList(const LayerTable& table, const QUndoStack* stack, QObject* parent);

  /// True when the rows differ from those saved, exported or opened last (none at first).
  bool Unsaved() const;
  /// The list as it is now was saved, exported or opened from a file.
  void MarkSaved();
  /// Keeps an unsaved list in this file from now on (written atomically as layer JSON).
  void KeepIn(const QString& path);
  /// The rows kept in the file by a session that did not close (a crash); nullopt when there is
  /// no file or it cannot be read.
  std::optional<QVector<LayerRow>> Kept() const;
  /// Removes the kept file (the list was discarded, or saved).
  void Forget();

 private:
  void Keep();

  const LayerTable& table_;
  QVector<LayerRow> saved_;
  QString path_;
};
