// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>

#include "exchange/json_value.h"

/// The value as compact JSON text (json2's JSON.stringify without indentation): no whitespace,
/// members in member order, numbers by NumberText and non-finite numbers as null. In strings '"'
/// and '\' are written \" and \\, the five short escapes \b \t \n \f \r are used, and the
/// invisible and control ranges json2 escapes (U+0000–001F, 007F–009F, 00AD, 0600–0604, 070F,
/// 17B4, 17B5, 200C–200F, 2028–202F, 2060–206F, FEFF, FFF0–FFFF) as \u with four lowercase hex
/// digits.
QString WriteJson(const JsonValue& value);

/// Appends a string's JSON text, quotes included.
void AppendJsonString(const QString& text, QString& out);

/// The script language's text conversion: a string as itself, a number by NumberText, "true" /
/// "false", an object as "[object Object]", an array as its elements' texts joined by "," (null
/// elements as empty text), null as empty text.
QString ScriptText(const JsonValue& value);
