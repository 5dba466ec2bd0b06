// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/unsaved_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUndoStack>

#include "document/layer_table.h"
#include "engine/atomic_file.h"
#include "exchange/layer_json.h"

QString UnsavedList::DefaultPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/imarok/autosave.json");
}

UnsavedList::UnsavedList(const LayerTable& table, const QUndoStack* stack, QObject* parent)
    : QObject(parent), table_(table) {
  // Every change of the list is a step on the stack, or the undo or redo of one.
  connect(stack, &QUndoStack::indexChanged, this, &UnsavedList::Keep);
}

bool UnsavedList::Unsaved() const { return table_.Rows() != saved_; }

void UnsavedList::MarkSaved() {
  saved_ = table_.Rows();
  Keep();
}

void UnsavedList::KeepIn(const QString& path) { path_ = path; }

std::optional<QVector<LayerRow>> UnsavedList::Kept() const {
  if (path_.isEmpty()) return std::nullopt;
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  Result<QVector<LayerRow>> rows = ParseLayerJson(QString::fromUtf8(file.readAll()));
  if (!rows) return std::nullopt;
  return std::move(*rows);
}

void UnsavedList::Forget() {
  if (!path_.isEmpty()) QFile::remove(path_);
}

void UnsavedList::Keep() {
  if (path_.isEmpty()) return;
  if (!Unsaved()) {
    Forget();
    return;
  }
  // A copy that cannot be written leaves the list as it is; the next change tries again.
  QDir().mkpath(QFileInfo(path_).absolutePath());
  (void)WriteFileAtomically(path_, LayerJsonText(table_.Rows()).toUtf8(), CommitMode::kReplace);
}
