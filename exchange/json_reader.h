// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "exchange/json_value.h"

/// Arrays and objects nested deeper than this are refused.
inline constexpr int kJsonMaxDepth = 512;

/// What reading a JSON text gave: the value, or where and why reading stopped.
struct JsonReadResult {
  std::optional<JsonValue> value;  ///< empty when the text was refused
  qsizetype error_offset = -1;     ///< UTF-16 offset where reading stopped; -1 on success
  QString error;                   ///< a short reason in English; empty on success
};

/// Reads one JSON value (RFC 8259) with whitespace around it and nothing after it. One leniency
/// for texts written by older versions: inside a string, a backslash before a character that
/// begins no escape is kept as a backslash ("D:\pics" reads as D:\pics). Everything else that is
/// not JSON is refused, and so is nesting deeper than kJsonMaxDepth.
JsonReadResult ReadJson(QStringView text);
