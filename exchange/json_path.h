#pragma once

#include <QString>
#include <QStringView>
#include <QVector>
#include <optional>

/// One step of a path: a member name, or an array position when index >= 0.
struct JsonPathStep {
  QString name;
  qsizetype index = -1;
};

/// The steps of a path in member syntax: a name, then ".name" or "[n]" steps, as in
/// "da.PicCfg.Layer1" or "list[0].x". Names are identifiers (letters, digits, '_' and '$', not
/// starting with a digit). Nothing for a text that is no such path (the empty text included).
std::optional<QVector<JsonPathStep>> ParseJsonPath(QStringView path);
