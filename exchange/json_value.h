// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <memory>
#include <vector>

class JsonObject;
class JsonValue;
using JsonArray = std::vector<JsonValue>;

/// One JSON value: null, boolean, number (double), string, array or object. Copies are deep.
class JsonValue {
 public:
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };

  JsonValue();
  explicit JsonValue(bool value);
  explicit JsonValue(double value);
  explicit JsonValue(QString value);
  explicit JsonValue(JsonArray value);
  explicit JsonValue(JsonObject value);
  static JsonValue EmptyArray();
  static JsonValue EmptyObject();

  JsonValue(const JsonValue& other);
  JsonValue(JsonValue&& other) noexcept;
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(JsonValue&& other) noexcept;
  ~JsonValue();

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::kNull; }
  bool IsArray() const { return type_ == Type::kArray; }
  bool IsObject() const { return type_ == Type::kObject; }

  /// The payloads; each is meaningful only for its own type (false, 0, empty otherwise).
  bool Bool() const { return bool_; }
  double Number() const { return number_; }
  const QString& String() const { return string_; }
  /// The container of an array or object value; only to be called for that type.
  JsonArray& Array() { return *array_; }
  const JsonArray& Array() const { return *array_; }
  JsonObject& Object() { return *object_; }
  const JsonObject& Object() const { return *object_; }

  friend bool operator==(const JsonValue& a, const JsonValue& b);

 private:
  Type type_ = Type::kNull;
  bool bool_ = false;
  double number_ = 0;
  QString string_;
  std::unique_ptr<JsonArray> array_;
  std::unique_ptr<JsonObject> object_;
};
