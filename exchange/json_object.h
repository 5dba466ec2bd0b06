// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "exchange/json_value.h"

/// The members of a JSON object in the order they were first added. Assigning an existing member
/// changes it in place; a new member goes last. Large objects keep a name index so that lookups
/// stay constant-time.
class JsonObject {
 public:
  qsizetype Size() const { return static_cast<qsizetype>(members_.size()); }
  bool IsEmpty() const { return members_.empty(); }
  const QString& NameAt(qsizetype i) const { return members_[static_cast<size_t>(i)].name; }
  JsonValue& ValueAt(qsizetype i) { return members_[static_cast<size_t>(i)].value; }
  const JsonValue& ValueAt(qsizetype i) const { return members_[static_cast<size_t>(i)].value; }

  /// The member's value, or nullptr when there is no such member.
  JsonValue* Find(const QString& name);
  const JsonValue* Find(const QString& name) const;
  /// Stores a value under the name: in place when the member exists, else as a new last member.
  JsonValue& Set(const QString& name, JsonValue value);
  /// Removes the member; false when there is none.
  bool Remove(const QString& name);

  friend bool operator==(const JsonObject& a, const JsonObject& b);

 private:
  struct Member {
    QString name;
    JsonValue value;
    friend bool operator==(const Member&, const Member&) = default;
  };

  qsizetype IndexOf(const QString& name) const;
  void RebuildIndex();

  std::vector<Member> members_;
  QHash<QString, qsizetype> index_;  // name → position; kept only for large objects
};
