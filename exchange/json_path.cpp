// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/json_path.h"

#include "exchange/json_object.h"
#include "exchange/json_value.h"

namespace {

// Turns document paths into steps and walks them through a JSON tree. ResolveJsonPath makes a path
// absolute, ParseJsonPath splits it, the root's name is dropped, and FindJsonValue follows the
// remaining steps. StoreJsonValue finds the parent the same way and writes the last step. The
// pointers returned lead into the caller's root and can dangle once its containers change.
const QString kRootName = QStringLiteral("da");

// The steps after the root of an absolute path ("da", "da.x", "da[0]"); nothing for any other.
std::optional<QVector<JsonPathStep>> AbsoluteSteps(const QString& path) {
  std::optional<QVector<JsonPathStep>> steps = ParseJsonPath(path);
  // A parsed path has at least one step, so front() exists. The whole name is compared: "data.x"
  // begins with "da" but is not absolute.
  if (!steps || steps->front().name != kRootName) return std::nullopt;
  steps->removeFirst();
  return steps;
}

bool IsNameStart(QChar c) {
  // Beyond ASCII, digits count like letters and may start a name; 0 to 9 may only follow.
  return c == u'_' || c == u'$' || (c.unicode() < 0x80 ? c.isLetter() : c.isLetterOrNumber());
}

bool IsNamePart(QChar c) { return IsNameStart(c) || (c >= u'0' && c <= u'9'); }

}  // namespace

std::optional<QVector<JsonPathStep>> ParseJsonPath(QStringView path) {
  QVector<JsonPathStep> steps;
  qsizetype i = 0;
  const qsizetype n = path.size();
  bool expect_name = true;  // at the start and after '.'
  // expect_name keeps the loop going at the end of the text, so that "" and "a." reach the failing
  // check.
  while (i < n || expect_name) {
    if (expect_name) {
      if (i >= n || !IsNameStart(path[i])) return std::nullopt;
      const qsizetype start = i;
      while (i < n && IsNamePart(path[i])) ++i;
      steps.push_back({path.mid(start, i - start).toString(), -1});
      expect_name = false;
    } else if (path[i] == u'.') {
      ++i;
      expect_name = true;
    } else if (path[i] == u'[') {
      ++i;
      const qsizetype start = i;
      while (i < n && path[i] >= u'0' && path[i] <= u'9') ++i;
      // At most nine digits, so the number cannot overflow; "[]" and "[-1]" fail here too.
      if (i == start || i >= n || path[i] != u']' || i - start > 9) return std::nullopt;
      steps.push_back({QString(), path.mid(start, i - start).toLongLong()});
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return steps;
}

JsonValue* FindJsonValue(JsonValue& root, const QVector<JsonPathStep>& steps, qsizetype count) {
  JsonValue* value = &root;
  for (qsizetype i = 0; i < count && value != nullptr; ++i) {
    const JsonPathStep& step = steps[i];
    if (value->IsObject()) {
      // On an object an index is a member name: "[0]" finds "0", and "[007]" finds "7".
      value = value->Object().Find(step.index >= 0 ? QString::number(step.index) : step.name);
    } else if (value->IsArray() && step.index >= 0) {
      JsonArray& array = value->Array();
      value = step.index < static_cast<qsizetype>(array.size())
                  ? &array[static_cast<size_t>(step.index)]
                  : nullptr;
    } else {
      value = nullptr;
    }
  }
  return value;
}

JsonValue* FindJsonValue(JsonValue& root, const QVector<JsonPathStep>& steps) {
  return FindJsonValue(root, steps, steps.size());
}

bool StoreJsonValue(JsonValue& root, const QVector<JsonPathStep>& steps, JsonValue value) {
  if (steps.isEmpty()) {
    root = std::move(value);
    return true;
  }
  JsonValue* parent = FindJsonValue(root, steps, steps.size() - 1);
  if (parent == nullptr) return false;
  const JsonPathStep& last = steps.back();
  if (parent->IsObject()) {
    parent->Object().Set(last.index >= 0 ? QString::number(last.index) : last.name,
                         std::move(value));
    return true;
  }
  if (parent->IsArray() && last.index >= 0) {
    JsonArray& array = parent->Array();
    const auto index = static_cast<size_t>(last.index);
    if (index > array.size()) return false;
    if (index == array.size()) {
      array.push_back(std::move(value));
    } else {
      array[index] = std::move(value);
    }
    return true;
  }
  return false;
}

ResolvedJsonPath ResolveJsonPath(JsonValue& root, const QString& path) {
  auto resolved = [&root](QString absolute, std::optional<QVector<JsonPathStep>> steps) {
    JsonValue* value = steps ? FindJsonValue(root, *steps) : nullptr;
    const bool names = value != nullptr && !value->IsNull();
    return ResolvedJsonPath{std::move(absolute), std::move(steps), value, names};
  };
  if (path.startsWith(kRootName)) {
    ResolvedJsonPath as_written = resolved(path, AbsoluteSteps(path));
    // With root {"x":1}, "da.x" names 1 and is taken as written. With root {} it becomes
    // "da.da.x", and a store there fails for want of a member "da".
    if (as_written.names_value) return as_written;
  }
  QString absolute = path.isEmpty()          ? kRootName
                     : path.startsWith(u'[') ? kRootName + path
                                             : kRootName + u'.' + path;
  // Parsed in a statement of its own because the call below moves `absolute` away, and the order
  // of arguments is not fixed.
  std::optional<QVector<JsonPathStep>> steps = AbsoluteSteps(absolute);
  return resolved(std::move(absolute), std::move(steps));
}
