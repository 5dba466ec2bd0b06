// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/json_value.h"

#include <utility>

#include "exchange/json_object.h"

// Implements the construction, deep copying, moving and comparison of a JSON value. The type tag
// selects which payload counts, and array_ or object_ is non-null exactly when the tag names that
// container; Array() and Object() dereference them on that promise. Copies recurse through the
// containers, while moves hand over the pointers and turn the source into null. Copy assignment
// builds on the copy constructor and move assignment.
JsonValue::JsonValue() = default;
JsonValue::JsonValue(bool value) : type_(Type::kBool), bool_(value) {}
JsonValue::JsonValue(double value) : type_(Type::kNumber), number_(value) {}
JsonValue::JsonValue(QString value) : type_(Type::kString), string_(std::move(value)) {}
JsonValue::JsonValue(JsonArray value)
    : type_(Type::kArray), array_(std::make_unique<JsonArray>(std::move(value))) {}
JsonValue::JsonValue(JsonObject value)
    : type_(Type::kObject), object_(std::make_unique<JsonObject>(std::move(value))) {}

JsonValue JsonValue::EmptyArray() { return JsonValue(JsonArray{}); }
JsonValue JsonValue::EmptyObject() { return JsonValue(JsonObject{}); }

JsonValue::JsonValue(const JsonValue& other)
    : type_(other.type_), bool_(other.bool_), number_(other.number_), string_(other.string_) {
  // Copying the vector runs this constructor for each element, so the whole tree is duplicated and
  // nothing is shared.
  if (other.array_) array_ = std::make_unique<JsonArray>(*other.array_);
  if (other.object_) object_ = std::make_unique<JsonObject>(*other.object_);
}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : type_(other.type_),
      bool_(other.bool_),
      number_(other.number_),
      string_(std::move(other.string_)),
      array_(std::move(other.array_)),
      object_(std::move(other.object_)) {
  // The containers have left the source; if it kept its old tag, Array() or Object() would
  // dereference a null pointer.
  other.type_ = Type::kNull;
}

JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (this != &other) {
    // Copy first: `other` may live inside this value's own tree.
    JsonValue copy(other);
    *this = std::move(copy);
  }
  return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) noexcept {
  if (this != &other) {
    // Keep the old containers alive until the move is done: `other` may be one of their elements.
    JsonValue old;
    // In v = std::move(v.Array()[0]) the source sits in this vector. Handing the vector to old
    // keeps the element at its address until old is destroyed at the end of the block.
    old.array_ = std::move(array_);
    old.object_ = std::move(object_);
    type_ = other.type_;
    bool_ = other.bool_;
    number_ = other.number_;
    string_ = std::move(other.string_);
    array_ = std::move(other.array_);
    object_ = std::move(other.object_);
    other.type_ = Type::kNull;
  }
  return *this;
}

JsonValue::~JsonValue() = default;

bool operator==(const JsonValue& a, const JsonValue& b) {
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case JsonValue::Type::kNull:
      return true;
    case JsonValue::Type::kBool:
      return a.bool_ == b.bool_;
    case JsonValue::Type::kNumber:
      // Compares as doubles do: 0 equals -0, and NaN differs even from itself.
      return a.number_ == b.number_;
    case JsonValue::Type::kString:
      return a.string_ == b.string_;
    case JsonValue::Type::kArray:
      return *a.array_ == *b.array_;
    case JsonValue::Type::kObject:
      return *a.object_ == *b.object_;
  }
  return false;
}
