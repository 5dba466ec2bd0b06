// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/layer_file.h"

#include <QFileInfo>

#include "engine/atomic_file.h"
#include "engine/image_codec.h"
#include "exchange/layer_json.h"
#include "exchange/scheme_workbook.h"
#include "exchange/xlsx_package.h"

// Reads and writes layer lists as layer JSON or as a scheme workbook. The two directions choose
// the format differently: reading goes by the file's first bytes and ignores its name, while
// writing has only the name's last suffix to go by, in any letter case. The encoding matters only
// for JSON.
LayerFileKind LayerFileKindOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("json")) return LayerFileKind::kJson;
  if (suffix == QLatin1String("zorv") || suffix == QLatin1String("xlsx")) {
    return LayerFileKind::kWorkbook;
  }
  return LayerFileKind::kUnknown;
}

Result<QVector<LayerRow>> ReadLayerFile(const QString& path, LayerFileEncoding encoding,
                                        QString* notice) {
  // Cleared before anything can fail, so no text from an earlier call remains.
  if (notice) notice->clear();
  const Result<QByteArray> bytes = ReadFileWithReason(path);
  if (!bytes) return bytes.Why();
  // Checked before decoding, since a workbook is binary and not text in either encoding.
  if (bytes->startsWith("PK\x03\x04") || IsOldBinaryWorkbook(*bytes)) {
    QStringList unsaved_results;
    Result<QVector<LayerRow>> rows = ReadSchemeWorkbook(path, &unsaved_results);
    if (rows && notice && !unsaved_results.isEmpty()) {
      *notice = UnsavedResultsNote(unsaved_results);
    }
    return rows;
  }
  const Result<QString> text = DecodeLayerFileText(*bytes, encoding);
  if (!text) return text.Why();
  return ParseLayerJson(*text);
}

Result<void> WriteLayerFile(const QVector<LayerRow>& rows, const QString& path) {
  switch (LayerFileKindOf(path)) {
    case LayerFileKind::kWorkbook:
      return WriteSchemeWorkbook(rows, path);
    case LayerFileKind::kJson: {
      const Result<WriteResult> written =
          WriteFileAtomically(path, LayerJsonText(rows).toUtf8(), CommitMode::kReplace);
      if (!written) return written.Why();
      return {};
    }
    // A name of neither kind is refused before anything is written.
    case LayerFileKind::kUnknown:
      break;
  }
  return Failure{FailureKind::kBadPath, 0,
                 QStringLiteral("the file name must end in .json or .zorv")};
}
