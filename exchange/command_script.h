// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>
#include <functional>

#include "document/layer_row.h"

class LayerTable;
class Clipboard;
class MessageSink;

/// Replaces '"', '“' and '”' by "+#引号+" so the text can stand in a script's text literal.
QString EscapeQuotes(const QString& text);

/// Fills a caption template's tokens in (the window: for its main image); the text it returns is
/// what the script line stamps.
using TemplateFill = std::function<QString(const QString& text)>;

/// One TxtToPic / PicToPic call line per row, each ending in CR LF; empty for no rows. A row
/// marked as a caption template writes its text as `fill` fills it in (as written without one):
/// the line's form stays the same.
QString CommandScriptText(const QVector<LayerRow>& rows, const TemplateFill& fill = {});

/// Puts the command script on the clipboard and reports "已将指令置于剪贴板" / "成功".
void ExportCommandScript(const LayerTable& table, Clipboard& clipboard, MessageSink& messages,
                         const TemplateFill& fill = {});
