// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringView>
#include <QVector>
#include <optional>

class JsonValue;

/// One step of a path: a member name, or an array position when index >= 0.
struct JsonPathStep {
  QString name;
  qsizetype index = -1;
};

/// The steps of a path in member syntax: a name, then ".name" or "[n]" steps, as in
/// "da.PicCfg.Layer1" or "list[0].x". Names are identifiers (letters, digits, '_' and '$', not
/// starting with a digit). Nothing for a text that is no such path (the empty text included).
std::optional<QVector<JsonPathStep>> ParseJsonPath(QStringView path);

/// The value the steps lead to from `root` (the first `count` steps, or all); nullptr when a step
/// finds nothing or passes through something that is not a container.
JsonValue* FindJsonValue(JsonValue& root, const QVector<JsonPathStep>& steps, qsizetype count);
JsonValue* FindJsonValue(JsonValue& root, const QVector<JsonPathStep>& steps);

/// Stores a value at the steps. Only the last step may be created: its parent must be an object,
/// or an array that the index reaches or extends by one.
bool StoreJsonValue(JsonValue& root, const QVector<JsonPathStep>& steps, JsonValue value);

/// A document path made absolute (see JsonDocument::ResolvePath) and what it names.
struct ResolvedJsonPath {
  QString path;
  std::optional<QVector<JsonPathStep>> steps;  ///< nothing when the path cannot be read
  JsonValue* value = nullptr;                  ///< what the path names now; nullptr when nothing
  bool names_value = false;                    ///< names a value that is not null
};

/// Resolves a document path against the root named "da": taken as written when it begins with
/// "da" and names a non-null value, else made absolute by putting "da" or "da." before it.
ResolvedJsonPath ResolveJsonPath(JsonValue& root, const QString& path);
