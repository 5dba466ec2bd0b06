#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "document/layer_row.h"

/// How a layer list is stored in a file.
enum class LayerFileKind { kJson, kWorkbook, kUnknown };

/// The kind a file name asks for: ".json" layer JSON, ".zorv" (or ".xlsx") a scheme workbook.
LayerFileKind LayerFileKindOf(const QString& path);

/// The rows of a layer file: a workbook when its content is a zip container, else layer JSON
/// (UTF-8, UTF-16 with a byte-order mark, or GB 18030 as Windows editors save it). Nothing, with a
/// reason in `error`, when it cannot be read or holds no layer list.
std::optional<QVector<LayerRow>> ReadLayerFile(const QString& path, QString* error);

/// Writes the rows in the kind the file name asks for (layer JSON as one line of UTF-8), through a
/// temporary file renamed into place. False with a reason in `error`.
bool WriteLayerFile(const QVector<LayerRow>& rows, const QString& path, QString* error);
