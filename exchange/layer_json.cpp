#include "exchange/layer_json.h"

// Placeholder until the layer JSON lands.
QString LayerJsonText(const QVector<LayerRow>&) { return {}; }
std::optional<QVector<LayerRow>> ParseLayerJson(const QString&, QString*) { return {}; }
void ExportLayerJson(const LayerTable&, Clipboard&, MessageSink&) {}
void ImportLayerJson(LayerTable&, const Clipboard&, MessageSink&) {}
