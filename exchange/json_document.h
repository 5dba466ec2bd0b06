// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

/// The kind of value a path names, as TypeOf reports it; the numbers are the script language's
/// type codes, which callers of the program's scripts compare with.
enum class JsonType : int {
  kNone = 0,  ///< null, or nothing at the path
  kBool = 1,
  kNumber = 2,
  kObject = 4,
  kArray = 5,
  kString = 6,
};

/// How Parse takes a top-level string (the numbers are Parse's mode argument).
enum class JsonParseMode : int {
  kUnwrapString = 0,  ///< a top-level string's content is read once more as JSON
  kAsRead = 1,        ///< the value is used as read
};

/// How a value travels as text: as the script language's text of it, or as JSON.
enum class JsonForm : bool { kScript = false, kJson = true };

/// One JSON value (a new document holds the empty object), built member by member, read from
/// and written to JSON text, and read back by path.
///
/// Paths use member syntax relative to the root: "PicCfg.Layer1.PicX", "list[0]", "[2]"; the
/// empty path is the root. A path that begins with the root's name "da" and names a non-null
/// value as written is taken as absolute ("da" is the root, "da.x" the member x when x has a
/// value); any other path is made absolute by putting "da." before it (see ResolvePath).
/// Failures give the default of the result's kind: false, empty text, 0, an empty list.
/// A document belongs to the thread that uses it.
class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  /// Copy() shares a document on purpose; a plain copy would blur that, so there is none.
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;
  /// Moving leaves `other` as a new, empty document.
  JsonDocument(JsonDocument&& other);
  JsonDocument& operator=(JsonDocument&& other);

  /// Replaces the document by the value read from the JSON text (see ReadJson for the rules).
  /// In mode 0 a top-level string's content is read once more as JSON and that value is used;
  /// in mode 1 the value is used as read. The document detaches from any Copy(). False when the
  /// text (or, in mode 0, a top-level string's content) is not JSON, and when the value is null;
  /// the root is then null.
  bool Parse(const QString& text, int mode);
  bool Parse(const QString& text, JsonParseMode mode) {
    return Parse(text, static_cast<int>(mode));
  }
  /// Where the last Parse stopped reading (a UTF-16 offset into the text, or into a top-level
  /// string's content in mode 0), or -1 when it read the text; with a short reason.
  qsizetype ErrorOffset() const { return error_offset_; }
  QString ErrorText() const { return error_text_; }

  /// The root becomes the empty object.
  bool Clear();
  /// The whole document as compact JSON text (WriteJson); "{}" for a new document.
  QString ToText() const;

  /// Stores a value at the path. Text mode stores the text as a string. JSON mode reads the text
  /// as JSON (an empty text stands for {}) and, when the path holds an object, merges the value
  /// into it (MergeJson); otherwise it replaces what is at the path. A missing member is created
  /// only as the last step: when its parent is missing, null or not a container nothing is
  /// stored and the result is false. False also when JSON mode's text is not JSON.
  bool SetValue(const QString& path, const QString& value, bool as_json);
  bool SetValue(const QString& path, const QString& value, JsonForm form) {
    return SetValue(path, value, form == JsonForm::kJson);
  }
  /// As SetValue in JSON mode, but always replacing, never merging.
  bool SetExpression(const QString& path, const QString& json);

  /// Whether the path names a value that is not null; `resolved` (optional) receives the
  /// absolute path that the other operations use: the path itself when it begins with "da" and
  /// names such a value, else "da" (empty path), "da" + path (path beginning with '[') or
  /// "da." + path.
  bool ResolvePath(const QString& path, QString* resolved = nullptr) const;
  bool Has(const QString& path) const { return ResolvePath(path); }
  JsonType TypeOf(const QString& path) const;
  /// Text mode: the script language's text of the value (ScriptText): "10" for 10, "true",
  /// "[object Object]", "1,2" for [1,2]; empty for null or a missing value. JSON mode: the value's
  /// JSON text as ToText writes it, "null" for null, empty for a missing value.
  QString GetText(const QString& path, bool as_json) const;
  QString GetText(const QString& path, JsonForm form) const {
    return GetText(path, form == JsonForm::kJson);
  }
  QString GetJsonText(const QString& path) const { return GetText(path, true); }
  /// The member names of the object at the path, in member order; empty for anything else.
  QStringList MemberNames(const QString& path) const;
  /// The length of the array at the path; 0 for anything else.
  int Count(const QString& path) const;
  /// A new, independent document read (Parse mode 0) from the JSON text of the value at the path.
  JsonDocument GetDocument(const QString& path) const;

  /// Appends the value (or puts it first) to the array at the path; a value there that is not an
  /// array is first replaced by an empty array. Text mode stores a string.
  bool ArrayAdd(const QString& value, const QString& path, bool as_json, bool at_front);
  /// As GetDocument, for the element at the index of the array at the path.
  JsonDocument ArrayGetDocument(int index, const QString& path) const;
  /// The element's JSON text, or in text mode the element if it is a string (else empty).
  QString ArrayGetText(int index, const QString& path, bool as_json) const;
  /// Replaces the element at the index (or appends at index == length). Text mode stores a string.
  bool ArraySet(int index, const QString& path, const QString& value, bool as_json);
  /// Removes the element at the index; later elements move up one place.
  bool ArrayRemove(int index, const QString& path);
  /// Removes the object member at the path.
  bool Remove(const QString& path);
  /// Stores a number at the path (same parent rule as SetValue).
  bool SetNumber(const QString& path, double number);
  /// The value at the path as a number: a number itself, a boolean as 1 or 0, a string that is a
  /// decimal number (blanks around it allowed) as that number; 0 for anything else.
  double EvaluateNumber(const QString& path) const;
  /// The string, number and boolean values directly under the path (with `recursive`, also those
  /// inside nested objects and arrays, depth first), in member order, each as its text.
  QStringList LeafValues(const QString& path, bool recursive) const;
  /// A second document that shares this one's value: a change through either shows in both,
  /// until either of them Parses.
  JsonDocument Copy() const;

 private:
  struct State;
  explicit JsonDocument(std::shared_ptr<State> state);

  std::shared_ptr<State> state_;
  qsizetype error_offset_ = -1;
  QString error_text_;
};
