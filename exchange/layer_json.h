// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "document/layer_row.h"
#include "engine/result.h"

class LayerTable;
class Clipboard;
class MessageSink;

/// The layer list as one line of JSON: {"PicCfg":{"TotalLayer":"n","Layer1":{...},...}},
/// twelve string members per layer (cells 1..12), cell 0 left out, then the layout members
/// (PicL_Anchor, PicL_Unit, PicL_X, PicL_Y, PicL_Size, PicL_Design) each only where the layer's
/// cell holds something.
QString LayerJsonText(const QVector<LayerRow>& rows);

/// The rows a layer JSON text describes (cell 0 renumbered 1..n); a failure (kMalformed) when the
/// text is not JSON, its root holds no "PicCfg" object or a layout member holds a bad value (for
/// a layout member "layer N: MEMBER "VALUE" ..."), kTooLarge when it counts more layers than a
/// list holds.
Result<QVector<LayerRow>> ParseLayerJson(const QString& text);

/// Puts the table's layer JSON on the clipboard and reports "json已复制进剪辑板" / "成功".
void ExportLayerJson(const LayerTable& table, Clipboard& clipboard, MessageSink& messages);

/// Replaces the table with the clipboard's layer JSON and reports "导入成功" / "成功"; on a text
/// that is no layer list reports "json格式不正确。" / "出错了", on a bad layout member names the
/// layer and the value; in both cases the table is kept.
void ImportLayerJson(LayerTable& table, const Clipboard& clipboard, MessageSink& messages);
