#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "document/layer_row.h"

/// Writes the rows as a scheme workbook (.xlsx container): titles in row 1, one row per layer,
/// every cell a text cell with the number format "@"; nothing for no rows. Written to a temporary
/// file and renamed into place. False with a reason in `error` when it cannot be written.
bool WriteSchemeWorkbook(const QVector<LayerRow>& rows, const QString& path,
                         QString* error = nullptr);

/// Reads the data rows of a scheme workbook's first sheet. Nothing, with a reason in `error`,
/// when the file cannot be read as a workbook.
std::optional<QVector<LayerRow>> ReadSchemeWorkbook(const QString& path, QString* error = nullptr);
