// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/save_proposal.h"

#include <QDir>
#include <QFileInfo>

QString ProposedSavePath(const QString& main_path) {
  if (main_path.isEmpty()) return {};
  const QFileInfo main(main_path);
  const QString suffix = main.suffix().isEmpty() ? QStringLiteral("png") : main.suffix();
  return QDir(main.absolutePath())
      .filePath(main.completeBaseName() + QStringLiteral("_stamped.") + suffix);
}

bool SameExistingFile(const QString& a, const QString& b) {
  const QString canonical_a = QFileInfo(a).canonicalFilePath();
  return !canonical_a.isEmpty() && canonical_a == QFileInfo(b).canonicalFilePath();
}
