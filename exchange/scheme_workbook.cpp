#include "exchange/scheme_workbook.h"

// Placeholder until the workbook reader and writer land.
bool WriteSchemeWorkbook(const QVector<LayerRow>&, const QString&, QString*) { return false; }
std::optional<QVector<LayerRow>> ReadSchemeWorkbook(const QString&, QString*) { return {}; }
