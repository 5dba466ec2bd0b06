#include "exchange/command_script.h"

// Placeholder until the command script lands.
QString EscapeQuotes(const QString& text) { return text; }
QString CommandScriptText(const QVector<LayerRow>&) { return {}; }
void ExportCommandScript(const LayerTable&, Clipboard&, MessageSink&) {}
