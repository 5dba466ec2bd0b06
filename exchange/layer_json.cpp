// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/layer_json.h"

#include <algorithm>
#include <array>

#include "document/layer_table.h"
#include "document/text_to_int.h"
#include "exchange/clipboard.h"
#include "exchange/exchange_text.h"
#include "exchange/json_document.h"
#include "exchange/layout_effect_check.h"
#include "exchange/message_sink.h"

namespace {

struct LayerMember {
  const char* name;
  int column;
};

// The twelve members of a layer object, in the order they are written.
constexpr std::array<LayerMember, 12> kLayerMembers = {{
    {"PicType", kKindColumn},
    {"PicX", kXColumn},
    {"PicY", kYColumn},
    {"PicSize", kSizeColumn},
    {"PicColor", kColourColumn},
    {"PicT_Type", kStyleColumn},
    {"PicT_Mode", kModeColumn},
    {"PicT_TF", kFamilyColumn},
    {"PicT_Text", kTextColumn},
    {"PicT_Tp", kOpacityColumn},
    {"PicP_Zoom", kZoomColumn},
    {"PicP_Rotate", kRotationColumn},
}};

// The layout and effect members after the twelve: written only where the layer has a value,
// read where present (a reader that knows only the twelve ignores them).
constexpr std::array<LayerMember, kLayoutColumnCount + kEffectColumnCount> kOptionalMembers = {{
    {"PicL_Anchor", kAnchorColumn},
    {"PicL_Unit", kUnitColumn},
    {"PicL_X", kOffsetXColumn},
    {"PicL_Y", kOffsetYColumn},
    {"PicL_Size", kLayoutSizeColumn},
    {"PicL_Design", kDesignColumn},
    {"PicE_Template", kTemplateColumn},
    {"PicE_OutlineWidth", kOutlineWidthColumn},
    {"PicE_OutlineColor", kOutlineColourColumn},
    {"PicE_ShadowX", kShadowXColumn},
    {"PicE_ShadowY", kShadowYColumn},
    {"PicE_ShadowBlur", kShadowBlurColumn},
    {"PicE_ShadowColor", kShadowColourColumn},
    {"PicE_BoxPadding", kBoxPaddingColumn},
    {"PicE_BoxRadius", kBoxRadiusColumn},
    {"PicE_BoxColor", kBoxColourColumn},
    {"PicE_Turn", kTurnColumn},
    {"PicE_Tile", kTileColumn},
    {"PicE_TileGapX", kTileGapXColumn},
    {"PicE_TileGapY", kTileGapYColumn},
    {"PicE_TileAngle", kTileAngleColumn},
}};

QString MemberName(int column) {
  for (const LayerMember& member : kLayerMembers) {
    if (member.column == column) return QLatin1String(member.name);
  }
  for (const LayerMember& member : kOptionalMembers) {
    if (member.column == column) return QLatin1String(member.name);
  }
  return QString::number(column);
}

QString LayerPath(int number) { return QStringLiteral("PicCfg.Layer") + QString::number(number); }

// The n of a member named "Layer" + n (n in decimal, no sign, no leading zero); 0 for any other.
int LayerNumberOf(const QString& name) {
  static const QString kPrefix = QStringLiteral("Layer");
  if (!name.startsWith(kPrefix)) return 0;
  const QStringView digits = QStringView(name).mid(kPrefix.size());
  bool ok = false;
  const int number = digits.toInt(&ok);
  return ok && number > 0 && QString::number(number) == digits ? number : 0;
}

}  // namespace

QString LayerJsonText(const QVector<LayerRow>& rows) {
  // Each object is created before its members: a member is never created under a missing parent.
  JsonDocument document;
  document.SetValue(QStringLiteral("PicCfg"), QStringLiteral("{}"), JsonForm::kJson);
  document.SetValue(QStringLiteral("PicCfg.TotalLayer"), QString::number(rows.size()),
                    JsonForm::kScript);
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString layer = LayerPath(static_cast<int>(i + 1));
    document.SetValue(layer, QStringLiteral("{}"), JsonForm::kJson);
    for (const LayerMember& member : kLayerMembers) {
      document.SetValue(layer + u'.' + QLatin1String(member.name),
                        rows[i].cells[static_cast<size_t>(member.column)], JsonForm::kScript);
    }
    for (const LayerMember& member : kOptionalMembers) {
      const QString& cell = rows[i].Cell(member.column);
      if (!cell.isEmpty())
        document.SetValue(layer + u'.' + QLatin1String(member.name), cell, false);
    }
  }
  return document.ToText();
}

namespace {

// The rows of a layer JSON text, their layout cells as written (unchecked).
Result<QVector<LayerRow>> ReadLayerRows(const QString& text) {
  auto fail = [](const QString& reason, FailureKind kind = FailureKind::kMalformed) {
    return Failure{kind, 0, reason};
  };
  JsonDocument document;
  if (!document.Parse(text, JsonParseMode::kUnwrapString)) {
    if (document.ErrorOffset() < 0) return fail(QStringLiteral("the JSON value is null"));
    return fail(QStringLiteral("not JSON at offset %1: %2")
                    .arg(document.ErrorOffset())
                    .arg(document.ErrorText()));
  }
  if (document.TypeOf(QStringLiteral("PicCfg")) != JsonType::kObject) {
    return fail(QStringLiteral("the root holds no \"PicCfg\" object"));
  }
  const int count =
      TextToInt(document.GetText(QStringLiteral("PicCfg.TotalLayer"), JsonForm::kScript));
  if (count > kMaxLayerRows) {
    return fail(QStringLiteral("\"TotalLayer\" is %1, more than the %2 rows a layer list holds")
                    .arg(count)
                    .arg(kMaxLayerRows),
                FailureKind::kTooLarge);
  }
  // Every row starts empty (no allocation but its number); only the layer objects the text
  // holds are looked up, so the work follows the text's size, not TotalLayer. Missing members
  // and layers give empty cells; numbers and booleans give their text.
  QVector<LayerRow> rows(std::max(count, 0));
  for (int i = 0; i < rows.size(); ++i) rows[i].cells[kNumberColumn] = QString::number(i + 1);
  for (const QString& name : document.MemberNames(QStringLiteral("PicCfg"))) {
    const int number = LayerNumberOf(name);
    if (number == 0 || number > count) continue;
    if (document.TypeOf(LayerPath(number)) != JsonType::kObject)
      continue;  // nothing but an object has members
    const QString layer = LayerPath(number) + u'.';
    for (const LayerMember& member : kLayerMembers) {
      rows[number - 1].cells[static_cast<size_t>(member.column)] =
          document.GetText(layer + QLatin1String(member.name), JsonForm::kScript);
    }
    for (const LayerMember& member : kOptionalMembers) {
      rows[number - 1].Cell(member.column) =
          document.GetText(layer + QLatin1String(member.name), false);
    }
  }
  return rows;
}

}  // namespace

Result<QVector<LayerRow>> ParseLayerJson(const QString& text) {
  Result<QVector<LayerRow>> rows = ReadLayerRows(text);
  if (!rows) return rows;
  if (const std::optional<QString> problem = LayoutOrEffectProblemOfRows(*rows, MemberName)) {
    return Failure{FailureKind::kMalformed, 0, *problem};
  }
  return rows;
}

void ExportLayerJson(const LayerTable& table, Clipboard& clipboard, MessageSink& messages) {
  clipboard.PutClipboardText(LayerJsonText(table.Rows()));
  messages.ShowMessage(ExchangeText("json已复制进剪辑板"), ExchangeText("成功"));
}

void ImportLayerJson(LayerTable& table, const Clipboard& clipboard, MessageSink& messages) {
  Result<QVector<LayerRow>> rows = ReadLayerRows(clipboard.GetClipboardText());
  if (!rows) {
    messages.ShowMessage(ExchangeText("json格式不正确。"), ExchangeText("出错了"));
    return;
  }
  if (const std::optional<QString> problem = LayoutOrEffectProblemOfRows(*rows, MemberName)) {
    messages.ShowMessage(
        QStringLiteral("Nothing was imported: %1.\nThe layer list is unchanged.").arg(*problem),
        ExchangeText("出错了"));
    return;
  }
  table.ReplaceRows(std::move(*rows));
  messages.ShowMessage(ExchangeText("导入成功"), ExchangeText("成功"));
}
