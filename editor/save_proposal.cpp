// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/save_proposal.h"

#include <QDir>
#include <QFileInfo>

#include "engine/output_format.h"

QString ProposedSavePath(const QString& main_path) {
  if (main_path.isEmpty()) return {};
  const QFileInfo main(main_path);
  // The main image's own suffix as written when its format is written, else the format an output
  // of it takes (a JPEG for a phone photo).
  const QString suffix = WrittenFormatOfSuffix(main.suffix())
                             ? main.suffix()
                             : SuffixOfFormat(OutputFormatFor(main_path));
  return QDir(main.absolutePath())
      .filePath(main.completeBaseName() + QStringLiteral("_stamped.") + suffix);
}

bool SameExistingFile(const QString& a, const QString& b) {
  const QString canonical_a = QFileInfo(a).canonicalFilePath();
  return !canonical_a.isEmpty() && canonical_a == QFileInfo(b).canonicalFilePath();
}
