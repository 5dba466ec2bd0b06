// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/json_writer.h"

#include <cmath>

#include "exchange/json_object.h"
#include "exchange/number_text.h"

namespace {

// Turns a JSON value into text in two ways that share no escaping. WriteJson walks the tree
// through AppendJson, which calls itself for elements and members and sends strings and member
// names through AppendJsonString; all of them append to one output string. ScriptText instead
// builds plain text, without quotes, escapes or array brackets. Both leave the form of a finite
// number to NumberText.
bool NeedsUnicodeEscape(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x600 && c <= 0x604) ||
         c == 0x70F || c == 0x17B4 || c == 0x17B5 || (c >= 0x200C && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202F) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || c >= 0xFFF0;
}

// Tests single UTF-16 units. Surrogates lie in none of the ranges, so characters above U+FFFF are
// copied unescaped.
bool NeedsEscape(char16_t c) { return c == u'"' || c == u'\\' || NeedsUnicodeEscape(c); }

void AppendEscape(char16_t c, QString& out) {
  switch (c) {
    case u'"':
      out.append(u"\\\"");
      return;
    case u'\\':
      out.append(u"\\\\");
      return;
    case u'\b':
      out.append(u"\\b");
      return;
    case u'\t':
      out.append(u"\\t");
      return;
    case u'\n':
      out.append(u"\\n");
      return;
    case u'\f':
      out.append(u"\\f");
      return;
    case u'\r':
      out.append(u"\\r");
      return;
    default:
      out.append(u"\\u");
      // Padding gives the four digits JSON requires: 0x7F becomes 7f, then 007f.
      out.append(QString::number(c, 16).rightJustified(4, u'0'));
  }
}

void AppendJson(const JsonValue& value, QString& out) {
  switch (value.type()) {
    case JsonValue::Type::kNull:
      out.append(u"null");
      return;
    case JsonValue::Type::kBool:
      out.append(value.Bool() ? u"true" : u"false");
      return;
    case JsonValue::Type::kNumber:
      // JSON has no token for infinity or NaN. A number such as 1e400, which ReadJson reads as
      // infinity, is therefore written back as null.
      if (std::isfinite(value.Number())) {
        out.append(NumberText(value.Number()));
      } else {
        out.append(u"null");
      }
      return;
    case JsonValue::Type::kString:
      AppendJsonString(value.String(), out);
      return;
    case JsonValue::Type::kArray: {
      out.append(u'[');
      bool first = true;
      for (const JsonValue& element : value.Array()) {
        if (!first) out.append(u',');
        first = false;
        AppendJson(element, out);
      }
      out.append(u']');
      return;
    }
    case JsonValue::Type::kObject: {
      const JsonObject& object = value.Object();
      out.append(u'{');
      for (qsizetype i = 0; i < object.Size(); ++i) {
        if (i > 0) out.append(u',');
        AppendJsonString(object.NameAt(i), out);
        out.append(u':');
        AppendJson(object.ValueAt(i), out);
      }
      out.append(u'}');
      return;
    }
  }
}

}  // namespace

// Copies unescaped stretches whole. For a"b, the quote at i = 1 appends a and then \", run becomes
// 2, and the append after the loop adds b.
void AppendJsonString(const QString& text, QString& out) {
  out.append(u'"');
  const QChar* data = text.constData();
  const qsizetype n = text.size();
  qsizetype run = 0;  // start of the characters not yet copied
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = data[i].unicode();
    if (!NeedsEscape(c)) continue;
    out.append(data + run, i - run);
    AppendEscape(c, out);
    run = i + 1;
  }
  out.append(data + run, n - run);
  out.append(u'"');
}

QString WriteJson(const JsonValue& value) {
  QString out;
  AppendJson(value, out);
  return out;
}

QString ScriptText(const JsonValue& value) {
  switch (value.type()) {
    case JsonValue::Type::kNull:
      return {};
    case JsonValue::Type::kBool:
      return value.Bool() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Type::kNumber:
      return NumberText(value.Number());
    case JsonValue::Type::kString:
      return value.String();
    // Nested arrays lose their bounds, and a null element leaves only its comma:
    // [true,[false,null]] gives "true,false,".
    case JsonValue::Type::kArray: {
      QString out;
      bool first = true;
      for (const JsonValue& element : value.Array()) {
        if (!first) out.append(u',');
        first = false;
        out.append(ScriptText(element));
      }
      return out;
    }
    case JsonValue::Type::kObject:
      return QStringLiteral("[object Object]");
  }
  return {};
}
