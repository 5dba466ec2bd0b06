// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "document/layer_row.h"
#include "engine/result.h"
#include "exchange/layer_file_text.h"

/// How a layer list is stored in a file.
enum class LayerFileKind { kJson, kWorkbook, kUnknown };

/// The kind a file name asks for: ".json" layer JSON, ".zorv" (or ".xlsx") a scheme workbook.
LayerFileKind LayerFileKindOf(const QString& path);

/// The rows of a layer file: a workbook when its content is a zip container (an old binary
/// workbook is refused as the workbook reader refuses it), else layer JSON read in the encoding
/// (DecodeLayerFileText). A failure when it cannot be read (ReadFileWithReason) or
/// holds no layer list (the failure of the reader). `notice` (optional) receives what the user
/// should know of a list that was read (formulas saved without results), else empty text.
Result<QVector<LayerRow>> ReadLayerFile(const QString& path, LayerFileEncoding encoding,
                                        QString* notice = nullptr);

/// Writes the rows in the kind the file name asks for (layer JSON as one line of UTF-8), through a
/// temporary file renamed into place only when every byte was written. A failure with the
/// system's reason (kBadPath for a name of neither kind); any earlier file stays whole.
Result<void> WriteLayerFile(const QVector<LayerRow>& rows, const QString& path);
