// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/json_merge.h"

#include "exchange/json_object.h"

namespace {

// Merges one JSON value into another in place by mutual recursion: MergeJson walks the source's
// members, and MergeMember decides for each whether to replace the target's value or to descend
// into it.
void MergeMember(JsonObject& target, const QString& name, const JsonValue& value) {
  JsonValue* own = target.Find(name);
  if (own != nullptr && (own->IsObject() || own->IsArray())) {
    // A container is never replaced: a string or number merged into an object or array member
    // leaves it unchanged.
    MergeJson(*own, value);
  } else {
    target.Set(name, value);
  }
}

}  // namespace

void MergeJson(JsonValue& target, const JsonValue& source) {
  if (target.IsArray()) {
    if (source.IsArray()) {
      JsonArray& own = target.Array();
      own.insert(own.end(), source.Array().begin(), source.Array().end());
    }
    return;
  }
  if (!target.IsObject()) return;
  if (source.IsObject()) {
    const JsonObject& members = source.Object();
    for (qsizetype i = 0; i < members.Size(); ++i) {
      MergeMember(target.Object(), members.NameAt(i), members.ValueAt(i));
    }
  } else if (source.IsArray()) {
    const JsonArray& elements = source.Array();
    for (size_t i = 0; i < elements.size(); ++i) {
      MergeMember(target.Object(), QString::number(i), elements[i]);
    }
  }
}
