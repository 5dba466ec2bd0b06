// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/picture_paths.h"

#include <QDir>
#include <QFileInfo>

#include "document/file_name_of_path.h"

// Repairs picture paths in place: a path that already names a file is kept, otherwise the same
// file name is tried in the folder and adopted when a file is there.
void LocatePictures(QVector<PassLayer>& layers, const QString& folder) {
  for (PassLayer& layer : layers) {
    if (layer.kind != PassLayer::Kind::kPicture) continue;
    if (QFileInfo(layer.picture_path).isFile()) continue;
    const QString name = FileNameOfPath(layer.picture_path);
    if (name.isEmpty()) continue;
    const QString beside = QDir(folder).filePath(name);
    if (QFileInfo(beside).isFile()) layer.picture_path = beside;
  }
}
