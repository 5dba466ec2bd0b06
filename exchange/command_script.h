#pragma once

#include <QString>
#include <QVector>

#include "document/layer_row.h"

class LayerTable;
class Clipboard;
class MessageSink;

/// Replaces '"', '“' and '”' by "+#引号+" so the text can stand in a script's text literal.
QString EscapeQuotes(const QString& text);

/// One TxtToPic / PicToPic call line per row, each ending in CR LF; empty for no rows.
QString CommandScriptText(const QVector<LayerRow>& rows);

/// Puts the command script on the clipboard and reports "已将指令置于剪贴板" / "成功".
void ExportCommandScript(const LayerTable& table, Clipboard& clipboard, MessageSink& messages);
