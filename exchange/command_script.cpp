// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/command_script.h"

#include "document/layer_table.h"
#include "document/row_effects.h"
#include "document/style_mapping.h"
#include "document/text_to_int.h"
#include "exchange/clipboard.h"
#include "exchange/exchange_text.h"
#include "exchange/message_sink.h"

namespace {

const QString kQuoteBreak = QStringLiteral("\"+#引号+\"");

// A numeric cell as it stands when it is an optionally signed run of ASCII digits, else its
// integer value: the cell lands outside any literal, so nothing else may pass through.
QString NumberCell(const QString& cell) {
  qsizetype i = cell.startsWith(u'+') || cell.startsWith(u'-') ? 1 : 0;
  if (i == cell.size()) return QString::number(TextToInt(cell));
  for (; i < cell.size(); ++i) {
    if (cell[i] < u'0' || cell[i] > u'9') return QString::number(TextToInt(cell));
  }
  return cell;
}

QString TextLine(const LayerRow& row, const StyleMapping& mapping, const TemplateFill& fill) {
  const auto cell = [&row](int column) { return row.cells[static_cast<size_t>(column)]; };
  const QString comma = QStringLiteral("，");
  QString line = QStringLiteral("TxtToPic（P_Pic,\"");
  line += EscapeQuotes(cell(kFamilyColumn));
  line += QStringLiteral("\"，");
  line += NumberCell(cell(kSizeColumn)) + comma;
  line += NumberCell(cell(kColourColumn)) + comma;
  line += QString::number(mapping.FontStyle()) + comma;
  line += NumberCell(cell(kOpacityColumn)) + comma;
  line += QString::number(mapping.RenderingHint());
  line += QStringLiteral("，\"");
  const bool filled = fill && ReadRowEffects(row).is_template;
  line += EscapeQuotes(filled ? fill(cell(kTextColumn)) : cell(kTextColumn));
  line += QStringLiteral("\"，");
  line += NumberCell(cell(kXColumn)) + comma;
  line += NumberCell(cell(kYColumn));
  line += QStringLiteral("）\r\n");
  return line;
}

QString PictureLine(const LayerRow& row) {
  const auto cell = [&row](int column) { return row.cells[static_cast<size_t>(column)]; };
  QString line = QStringLiteral("PicToPic（P_Pic, 读入文件 (Path+\"\\");
  line += EscapeQuotes(cell(kFamilyColumn));
  line += QStringLiteral("\"）,0,");
  line += NumberCell(cell(kXColumn)) + u',';
  line += NumberCell(cell(kYColumn)) + u',';
  line += NumberCell(cell(kZoomColumn));
  line += QStringLiteral(",1,0）\r\n");
  return line;
}

}  // namespace

QString EscapeQuotes(const QString& text) {
  // Three passes, in this order; none finds what an earlier one inserted.
  QString escaped = text;
  escaped.replace(u'"', kQuoteBreak);
  escaped.replace(QChar(0x201C), kQuoteBreak);
  escaped.replace(QChar(0x201D), kQuoteBreak);
  return escaped;
}

QString CommandScriptText(const QVector<LayerRow>& rows, const TemplateFill& fill) {
  // The mapped style and hint carry over from the previous text row when an index is out of range.
  StyleMapping mapping;
  QString script;
  for (const LayerRow& row : rows) {
    if (row.IsText()) {
      mapping.Map(TextToInt(row.cells[kStyleColumn]), TextToInt(row.cells[kModeColumn]));
      script += TextLine(row, mapping, fill);
    } else {
      script += PictureLine(row);
    }
  }
  return script;
}

void ExportCommandScript(const LayerTable& table, Clipboard& clipboard, MessageSink& messages,
                         const TemplateFill& fill) {
  clipboard.PutClipboardText(CommandScriptText(table.Rows(), fill));
  messages.ShowMessage(ExchangeText("已将指令置于剪贴板"), ExchangeText("成功"));
}
