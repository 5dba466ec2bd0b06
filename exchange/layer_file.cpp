// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/layer_file.h"

#include <QFile>
#include <QFileInfo>

#include "engine/atomic_file.h"
#include "exchange/layer_json.h"
#include "exchange/scheme_workbook.h"
#include "exchange/xlsx_package.h"

LayerFileKind LayerFileKindOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("json")) return LayerFileKind::kJson;
  if (suffix == QLatin1String("zorv") || suffix == QLatin1String("xlsx")) {
    return LayerFileKind::kWorkbook;
  }
  return LayerFileKind::kUnknown;
}

std::optional<QVector<LayerRow>> ReadLayerFile(const QString& path, LayerFileEncoding encoding,
                                               QString* error, QString* notice) {
  if (notice) notice->clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  QString reason;
  std::optional<QVector<LayerRow>> rows;
  if (bytes.startsWith("PK\x03\x04") || IsOldBinaryWorkbook(bytes)) {
    QStringList unsaved_results;
    rows = ReadSchemeWorkbook(path, &reason, &unsaved_results);
    if (notice && !unsaved_results.isEmpty()) *notice = UnsavedResultsNote(unsaved_results);
  } else if (const std::optional<QString> text = DecodeLayerFileText(bytes, encoding, &reason)) {
    rows = ParseLayerJson(*text, &reason);
  }
  if (!rows && error) {
    *error = reason.isEmpty() ? QStringLiteral("not a layer list") : reason;
  }
  return rows;
}

bool WriteLayerFile(const QVector<LayerRow>& rows, const QString& path, QString* error) {
  switch (LayerFileKindOf(path)) {
    case LayerFileKind::kWorkbook:
      return WriteSchemeWorkbook(rows, path, error);
    case LayerFileKind::kJson:
      return WriteFileAtomically(path, LayerJsonText(rows).toUtf8(), CommitMode::kReplace, error) ==
             WriteResult::kWritten;
    case LayerFileKind::kUnknown:
      break;
  }
  if (error) *error = QStringLiteral("the file name must end in .json or .zorv");
  return false;
}
