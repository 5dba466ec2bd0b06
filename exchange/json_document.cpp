// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/json_document.h"

#include <QVector>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "exchange/json_merge.h"
#include "exchange/json_object.h"
#include "exchange/json_path.h"
#include "exchange/json_reader.h"
#include "exchange/json_value.h"
#include "exchange/json_writer.h"

// Implements a JSON document that is edited and queried by path. Its operations on a path resolve
// it against the root with ResolveJsonPath, then read the value found or store a new one at the
// resolved steps. Text comes in through ReadJson and goes out through WriteJson or ScriptText. The
// root sits in a State held by shared pointer, so documents joined by Copy() see each other's
// edits until one of them gets a State of its own. Pointers into the tree last only until the next
// change, so they are used at once and not kept.
struct JsonDocument::State {
  JsonValue root = JsonValue::EmptyObject();
};

namespace {

// Text mode cannot fail: the text becomes a string unparsed, so 12 is stored as the string "12".
// In JSON mode the result may be empty, and callers check it before they change the tree.
std::optional<JsonValue> ReadValue(const QString& value, bool as_json) {
  if (!as_json) return JsonValue(value);
  return ReadJson(value).value;
}

// Visits children only, so a value that is itself a string or number yields nothing. For
// {"a":1,"b":[2,null]} the list is 1 without recursion and 1, 2 with it; nulls are left out either
// way.
void CollectLeaves(const JsonValue& value, bool recursive, QStringList& out) {
  auto visit = [&](const JsonValue& child) {
    switch (child.type()) {
      case JsonValue::Type::kBool:
      case JsonValue::Type::kNumber:
      case JsonValue::Type::kString:
        out.append(ScriptText(child));
        break;
      case JsonValue::Type::kArray:
      case JsonValue::Type::kObject:
        if (recursive) CollectLeaves(child, recursive, out);
        break;
      case JsonValue::Type::kNull:
        break;
    }
  };
  if (value.IsObject()) {
    for (qsizetype i = 0; i < value.Object().Size(); ++i) visit(value.Object().ValueAt(i));
  } else if (value.IsArray()) {
    for (const JsonValue& element : value.Array()) visit(element);
  }
}

double NumberOfText(const QString& text) {
  const std::string trimmed = text.trimmed().toStdString();
  if (trimmed.empty()) return 0;
  double number = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [stop, ec] = std::from_chars(trimmed.data(), end, number);
  // The whole trimmed text must be used up: "12px" stops at the p and gives 0. Overflow sets ec,
  // and "inf", which from_chars accepts, is turned away by isfinite.
  return ec == std::errc() && stop == end && std::isfinite(number) ? number : 0;
}

}  // namespace

JsonDocument::JsonDocument() : state_(std::make_shared<State>()) {}
JsonDocument::JsonDocument(std::shared_ptr<State> state) : state_(std::move(state)) {}
JsonDocument::~JsonDocument() = default;

// Gives `other` a fresh State instead of a null pointer, because the methods dereference state_
// without a check.
JsonDocument::JsonDocument(JsonDocument&& other)
    : state_(std::exchange(other.state_, std::make_shared<State>())),
      error_offset_(std::exchange(other.error_offset_, -1)),
      error_text_(std::exchange(other.error_text_, QString())) {}

JsonDocument& JsonDocument::operator=(JsonDocument&& other) {
  if (this != &other) {
    state_ = std::exchange(other.state_, std::make_shared<State>());
    error_offset_ = std::exchange(other.error_offset_, -1);
    error_text_ = std::exchange(other.error_text_, QString());
  }
  return *this;
}

bool JsonDocument::Parse(const QString& text, int mode) {
  // Detaching comes before reading, so even a failed Parse cuts the link to copies, which keep the
  // old value.
  state_ = std::make_shared<State>();
  // A State starts with the empty object, so null is set here for the failure paths to leave
  // behind. Null is no container: members cannot be stored until the root is replaced or Clear()
  // is called.
  state_->root = JsonValue();
  JsonReadResult read = ReadJson(text);
  if (read.value && mode == static_cast<int>(JsonParseMode::kUnwrapString) &&
      read.value->type() == JsonValue::Type::kString) {
    // Copied out first, because the assignment below replaces the value that holds the string.
    // Only one layer is unwrapped: the JSON string "5" becomes the number 5.
    const QString content = read.value->String();
    read = ReadJson(content);
  }
  error_offset_ = read.error_offset;
  error_text_ = read.error;
  if (!read.value) return false;
  state_->root = std::move(*read.value);
  // A JSON null is read without error, so ErrorOffset() is -1 although the result is false; that
  // tells it from text that is not JSON.
  return !state_->root.IsNull();
}

bool JsonDocument::Clear() {
  // Changes the root inside the shared State, so copies are emptied too, unlike with Parse. The
  // error fields keep what the last Parse set.
  state_->root = JsonValue::EmptyObject();
  return true;
}

QString JsonDocument::ToText() const { return WriteJson(state_->root); }

bool JsonDocument::SetValue(const QString& path, const QString& value, bool as_json) {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.steps) return false;
  std::optional<JsonValue> new_value =
      ReadValue(as_json && value.isEmpty() ? QStringLiteral("{}") : value, as_json);
  if (!new_value) return false;
  if (as_json && resolved.names_value) {
    JsonValue* current = resolved.value;
    if (current->IsObject()) {
      // Merging works in place, so nothing more is stored. With {"a":{"x":1}}, the JSON {"y":2} at
      // "a" gives {"a":{"x":1,"y":2}}. A source without members, such as 5, changes nothing and
      // still returns true.
      MergeJson(*current, *new_value);
      return true;
    }
  }
  return StoreJsonValue(state_->root, *resolved.steps, std::move(*new_value));
}

bool JsonDocument::SetExpression(const QString& path, const QString& json) {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.steps) return false;
  std::optional<JsonValue> new_value = ReadJson(json.isEmpty() ? QStringLiteral("{}") : json).value;
  return new_value && StoreJsonValue(state_->root, *resolved.steps, std::move(*new_value));
}

bool JsonDocument::ResolvePath(const QString& path, QString* resolved) const {
  ResolvedJsonPath result = ResolveJsonPath(state_->root, path);
  // Handed out even when the result is false, so a caller can learn which path a store would use.
  if (resolved != nullptr) *resolved = std::move(result.path);
  return result.names_value;
}

JsonType JsonDocument::TypeOf(const QString& path) const {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  // names_value also guarantees that resolved.value is not nullptr; the other methods that test it
  // rely on this too.
  if (!resolved.names_value) return JsonType::kNone;
  switch (resolved.value->type()) {
    case JsonValue::Type::kNull:
      return JsonType::kNone;
    case JsonValue::Type::kBool:
      return JsonType::kBool;
    case JsonValue::Type::kNumber:
      return JsonType::kNumber;
    case JsonValue::Type::kObject:
      return JsonType::kObject;
    case JsonValue::Type::kArray:
      return JsonType::kArray;
    case JsonValue::Type::kString:
      return JsonType::kString;
  }
  return JsonType::kNone;
}

QString JsonDocument::GetText(const QString& path, bool as_json) const {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.steps) return {};
  const JsonValue* value = resolved.value;
  // Tests the pointer and not names_value, so that a stored null still gives "null" in JSON mode
  // while a missing value gives empty text.
  if (value == nullptr) return {};
  return as_json ? WriteJson(*value) : ScriptText(*value);
}

QStringList JsonDocument::MemberNames(const QString& path) const {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.names_value) return {};
  const JsonValue* value = resolved.value;
  if (!value->IsObject()) return {};
  QStringList names;
  names.reserve(value->Object().Size());
  for (qsizetype i = 0; i < value->Object().Size(); ++i) names.append(value->Object().NameAt(i));
  return names;
}

int JsonDocument::Count(const QString& path) const {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.names_value) return 0;
  const JsonValue* value = resolved.value;
  return value->IsArray() ? static_cast<int>(value->Array().size()) : 0;
}

JsonDocument JsonDocument::GetDocument(const QString& path) const {
  JsonDocument document;
  // Going through JSON text makes the new document independent of this one's State. Unwrapping
  // means that a string member whose content is JSON opens as the value in it.
  document.Parse(GetText(path, JsonForm::kJson), JsonParseMode::kUnwrapString);
  return document;
}

bool JsonDocument::ArrayAdd(const QString& value, const QString& path, bool as_json,
                            bool at_front) {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.steps) return false;
  std::optional<JsonValue> new_value = ReadValue(value, as_json);
  if (!new_value) return false;
  JsonValue* array = resolved.value;
  // Whatever else stood at the path is lost here, but only after the new value was read, so bad
  // JSON destroys nothing.
  if (array == nullptr || !array->IsArray()) {
    if (!StoreJsonValue(state_->root, *resolved.steps, JsonValue::EmptyArray())) return false;
    // Looked up again because the old pointer is null or names the replaced value; the steps were
    // just stored, so this finds the array.
    array = FindJsonValue(state_->root, *resolved.steps);
  }
  JsonArray& elements = array->Array();
  elements.insert(at_front ? elements.begin() : elements.end(), std::move(*new_value));
  return true;
}

JsonDocument JsonDocument::ArrayGetDocument(int index, const QString& path) const {
  JsonDocument document;
  document.Parse(ArrayGetText(index, path, true), JsonParseMode::kUnwrapString);
  return document;
}

QString JsonDocument::ArrayGetText(int index, const QString& path, bool as_json) const {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.names_value || index < 0) return {};
  const JsonValue* array = resolved.value;
  if (!array->IsArray() || static_cast<size_t>(index) >= array->Array().size()) return {};
  const JsonValue& element = array->Array()[static_cast<size_t>(index)];
  if (as_json) return WriteJson(element);
  // Unlike GetText, text mode converts nothing: in [1,"a"] index 0 gives empty text and index 1
  // gives a.
  return element.type() == JsonValue::Type::kString ? element.String() : QString();
}

bool JsonDocument::ArraySet(int index, const QString& path, const QString& value, bool as_json) {
  ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.names_value || index < 0) return false;
  if (!resolved.value->IsArray()) return false;
  std::optional<JsonValue> new_value = ReadValue(value, as_json);
  if (!new_value) return false;
  // With the index as last step, StoreJsonValue applies its bounds rule: for three elements, 3
  // appends and 4 fails.
  resolved.steps->append({QString(), index});
  return StoreJsonValue(state_->root, *resolved.steps, std::move(*new_value));
}

bool JsonDocument::ArrayRemove(int index, const QString& path) {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.names_value || index < 0) return false;
  JsonValue* array = resolved.value;
  if (!array->IsArray() || static_cast<size_t>(index) >= array->Array().size()) return false;
  array->Array().erase(array->Array().begin() + index);
  return true;
}

bool JsonDocument::Remove(const QString& path) {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  // The root has no steps, hence no parent to remove it from.
  if (!resolved.steps || resolved.steps->isEmpty()) return false;
  JsonValue* parent = FindJsonValue(state_->root, *resolved.steps, resolved.steps->size() - 1);
  // Array elements are refused here: "list[0]" returns false, and ArrayRemove handles those.
  if (parent == nullptr || !parent->IsObject()) return false;
  const JsonPathStep& last = resolved.steps->back();
  return parent->Object().Remove(last.index >= 0 ? QString::number(last.index) : last.name);
}

bool JsonDocument::SetNumber(const QString& path, double number) {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  return resolved.steps && StoreJsonValue(state_->root, *resolved.steps, JsonValue(number));
}

double JsonDocument::EvaluateNumber(const QString& path) const {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.names_value) return 0;
  const JsonValue* value = resolved.value;
  switch (value->type()) {
    case JsonValue::Type::kNumber:
      return value->Number();
    case JsonValue::Type::kBool:
      return value->Bool() ? 1 : 0;
    case JsonValue::Type::kString:
      return NumberOfText(value->String());
    default:
      return 0;
  }
}

QStringList JsonDocument::LeafValues(const QString& path, bool recursive) const {
  const ResolvedJsonPath resolved = ResolveJsonPath(state_->root, path);
  if (!resolved.names_value) return {};
  QStringList leaves;
  CollectLeaves(*resolved.value, recursive, leaves);
  return leaves;
}

// Only the State is shared; the copy starts with no parse error of its own.
JsonDocument JsonDocument::Copy() const { return JsonDocument(state_); }
