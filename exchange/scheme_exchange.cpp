#include "exchange/scheme_exchange.h"

// Placeholder until the scheme exchange lands.
SchemeExchange::SchemeExchange(FileChooser& chooser, MessageSink& messages)
    : chooser_(chooser), messages_(messages) {}
void SchemeExchange::ExportSchemeWorkbook(const LayerTable&, const QString&) {}
void SchemeExchange::ImportByDialog(LayerTable&) {}
void SchemeExchange::ImportSchemeWorkbook(LayerTable&, const QString&) {}
