// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/json_object.h"

#include <utility>

namespace {

// Below this many members a linear scan beats hashing; layer objects have twelve.
constexpr qsizetype kIndexThreshold = 16;

}  // namespace

qsizetype JsonObject::IndexOf(const QString& name) const {
  // The index is empty up to 16 members, so it may be asked only above that.
  if (Size() > kIndexThreshold) return index_.value(name, -1);
  for (qsizetype i = 0; i < Size(); ++i) {
    if (members_[static_cast<size_t>(i)].name == name) return i;
  }
  return -1;
}

// Clears before the size check, so an object that shrinks to 16 members keeps no stale positions.
void JsonObject::RebuildIndex() {
  index_.clear();
  if (Size() <= kIndexThreshold) return;
  index_.reserve(Size());
  for (qsizetype i = 0; i < Size(); ++i) index_.insert(members_[static_cast<size_t>(i)].name, i);
}

JsonValue* JsonObject::Find(const QString& name) {
  const qsizetype i = IndexOf(name);
  return i < 0 ? nullptr : &members_[static_cast<size_t>(i)].value;
}

const JsonValue* JsonObject::Find(const QString& name) const {
  const qsizetype i = IndexOf(name);
  return i < 0 ? nullptr : &members_[static_cast<size_t>(i)].value;
}

// The returned reference, like pointers from Find, lasts only until members are added or removed,
// since the vector may move them.
JsonValue& JsonObject::Set(const QString& name, JsonValue value) {
  const qsizetype i = IndexOf(name);
  if (i >= 0) {
    JsonValue& slot = members_[static_cast<size_t>(i)].value;
    slot = std::move(value);
    return slot;
  }
  members_.push_back({name, std::move(value)});
  // The seventeenth member crosses the threshold, so all names are indexed at once; later ones are
  // added singly.
  if (Size() == kIndexThreshold + 1) {
    RebuildIndex();
  } else if (Size() > kIndexThreshold) {
    index_.insert(name, Size() - 1);
  }
  return members_.back().value;
}

bool JsonObject::Remove(const QString& name) {
  const qsizetype i = IndexOf(name);
  if (i < 0) return false;
  members_.erase(members_.begin() + i);
  // Members behind the erased one moved up a place, so their indexed positions are wrong until
  // rebuilt.
  RebuildIndex();
  return true;
}

bool operator==(const JsonObject& a, const JsonObject& b) { return a.members_ == b.members_; }
