// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "exchange/json_object.h"

namespace {

// Reads one JSON value from UTF-16 text by recursive descent. ReadJson makes a Reader for a single
// call; ReadValue picks a reader by the next character, and arrays and objects call ReadValue
// again for their parts. They share the cursor pos_, which moves only forward, and error_, which
// holds the first failure. A failed reader returns nullopt and its callers return at once, so pos_
// still stands where reading stopped and Read reports it as the offset. Numbers beyond the range
// of a double still get a value, through OutOfRange.
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The value of a number too large or too small for a double: the sign of its decimal exponent
// tells overflow (infinity) from underflow (zero).
double OutOfRange(const std::string& number) {
  const bool negative = number[0] == '-';
  long long magnitude = 0;  // the number is 0.ddd × 10^magnitude
  bool seen_significant = false;
  bool after_point = false;
  size_t i = negative ? 1 : 0;
  // Counts the digits before the point from the first nonzero one on or, when there are none, the
  // zeros right after the point as negative: 12.5 gives 2, 0.001 gives -2.
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') {
      after_point = true;
    } else if (!seen_significant && c == '0') {
      if (after_point) --magnitude;
    } else {
      seen_significant = true;
      if (!after_point) ++magnitude;
    }
  }
  if (i < number.size()) {
    constexpr long long kBound = 1'000'000'000'000LL;
    // strtoll saturates on a huge exponent, and the clamp leaves room to add it without overflow.
    // 1e400 gives 1 + 400 = 401, so infinity; 0.001e-400 gives -2 - 400 = -402, so zero.
    magnitude += std::clamp(std::strtoll(number.c_str() + i + 1, nullptr, 10), -kBound, kBound);
  }
  const double result = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -result : result;
}

// Holds a view, not a copy, so the text must outlive the reader. pos_ and error_ are never reset:
// one reader serves one Read.
class Reader {
 public:
  explicit Reader(QStringView text) : text_(text) {}

  JsonReadResult Read() {
    JsonReadResult result;
    SkipWhitespace();
    std::optional<JsonValue> value = ReadValue(0);
    if (value) {
      SkipWhitespace();
      // For "1 2" this sets error_ with pos_ at 2, and the check below then returns without
      // handing over the value already read.
      if (pos_ < text_.size()) Fail(QStringLiteral("unexpected text after the value"));
    }
    if (!error_.isEmpty()) {
      result.error_offset = pos_;
      result.error = error_;
      return result;
    }
    result.value = std::move(value);
    return result;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The u'\0' at the end matches no character the grammar looks for, so callers compare without a
  // bounds check. ReadString asks AtEnd as well, because a real U+0000 may stand in the text.
  char16_t Peek() const { return AtEnd() ? u'\0' : text_[pos_].unicode(); }

  // Returns nullopt so that readers of either result type can write "return Fail(...)".
  std::nullopt_t Fail(const QString& reason) {
    if (error_.isEmpty()) error_ = reason;
    return std::nullopt;
  }

  void SkipWhitespace() {
    while (!AtEnd()) {
      const char16_t c = Peek();
      if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') break;
      ++pos_;
    }
  }

  bool ReadLiteral(QStringView word) {
    // Near the end mid() gives a shorter view, which cannot equal the word. On a mismatch pos_
    // stays at the word's first letter, where the error is then reported.
    if (text_.mid(pos_, word.size()) != word) return false;
    pos_ += word.size();
    return true;
  }

  // depth is the number of containers around this value. The caller has already skipped the
  // whitespace before it.
  std::optional<JsonValue> ReadValue(int depth) {
    if (AtEnd()) return Fail(QStringLiteral("a value is missing"));
    switch (Peek()) {
      case u'{':
        return ReadObject(depth + 1);
      case u'[':
        return ReadArray(depth + 1);
      case u'"': {
        std::optional<QString> s = ReadString();
        if (!s) return std::nullopt;
        return JsonValue(std::move(*s));
      }
      case u't':
        if (ReadLiteral(u"true")) return JsonValue(true);
        break;
      case u'f':
        if (ReadLiteral(u"false")) return JsonValue(false);
        break;
      case u'n':
        if (ReadLiteral(u"null")) return JsonValue();
        break;
      default:
        if (Peek() == u'-' || IsDigit(Peek())) return ReadNumber();
        break;
    }
    return Fail(QStringLiteral("unexpected character"));
  }

  std::optional<JsonValue> ReadObject(int depth) {
    // Bounds the recursion. The outermost container has depth 1, so level 512 is read and level
    // 513 refused, with the offset still at its bracket.
    if (depth > kJsonMaxDepth) return Fail(QStringLiteral("nesting deeper than 512"));
    ++pos_;  // '{'
    JsonObject object;
    SkipWhitespace();
    if (Peek() == u'}') {
      ++pos_;
      return JsonValue(std::move(object));
    }
    while (true) {
      // Also refuses a comma before '}': after {"a":1, the loop comes back here and needs a quote.
      if (Peek() != u'"') return Fail(QStringLiteral("a member name is missing"));
      std::optional<QString> name = ReadString();
      if (!name) return std::nullopt;
      SkipWhitespace();
      if (Peek() != u':') return Fail(QStringLiteral("':' is missing"));
      ++pos_;
      SkipWhitespace();
      std::optional<JsonValue> value = ReadValue(depth);
      if (!value) return std::nullopt;
      // A repeated name takes the last value and keeps its first place, as the script does.
      object.Set(*name, std::move(*value));
      SkipWhitespace();
      if (Peek() == u',') {
        ++pos_;
        SkipWhitespace();
      } else if (Peek() == u'}') {
        ++pos_;
        return JsonValue(std::move(object));
      } else {
        return Fail(QStringLiteral("',' or '}' is missing"));
      }
    }
  }

  std::optional<JsonValue> ReadArray(int depth) {
    if (depth > kJsonMaxDepth) return Fail(QStringLiteral("nesting deeper than 512"));
    ++pos_;  // '['
    JsonArray array;
    SkipWhitespace();
    if (Peek() == u']') {
      ++pos_;
      return JsonValue(std::move(array));
    }
    while (true) {
      // A value must follow each comma: in [1,] ReadValue meets ']' and fails.
      std::optional<JsonValue> value = ReadValue(depth);
      if (!value) return std::nullopt;
      array.push_back(std::move(*value));
      SkipWhitespace();
      if (Peek() == u',') {
        ++pos_;
        SkipWhitespace();
      } else if (Peek() == u']') {
        ++pos_;
        return JsonValue(std::move(array));
      } else {
        return Fail(QStringLiteral("',' or ']' is missing"));
      }
    }
  }

  std::optional<QString> ReadString() {
    ++pos_;  // opening quote
    QString out;
    while (true) {
      // Characters that need no decoding are copied as one run, up to the next quote, backslash or
      // control character.
      const qsizetype start = pos_;
      while (!AtEnd()) {
        const char16_t c = Peek();
        if (c == u'"' || c == u'\\' || c < 0x20) break;
        ++pos_;
      }
      out.append(text_.mid(start, pos_ - start));
      if (AtEnd()) return Fail(QStringLiteral("unterminated string"));
      const char16_t c = Peek();
      if (c == u'"') {
        ++pos_;
        return out;
      }
      if (c < 0x20) return Fail(QStringLiteral("control character in a string"));
      // A backslash.
      if (pos_ + 1 >= text_.size()) {
        // Moves to the end of the text, so that the offset reported is the end and not the
        // backslash.
        ++pos_;
        return Fail(QStringLiteral("unterminated string"));
      }
      const char16_t e = text_[pos_ + 1].unicode();
      switch (e) {
        case u'"':
          out.append(u'"');
          break;
        case u'\\':
          out.append(u'\\');
          break;
        case u'/':
          out.append(u'/');
          break;
        case u'b':
          out.append(u'\b');
          break;
        case u'f':
          out.append(u'\f');
          break;
        case u'n':
          out.append(u'\n');
          break;
        case u'r':
          out.append(u'\r');
          break;
        case u't':
          out.append(u'\t');
          break;
        case u'u': {
          pos_ += 2;
          char16_t unit = 0;
          for (int i = 0; i < 4; ++i) {
            const int h = HexValue(Peek());
            if (h < 0) return Fail(QStringLiteral("\\u needs four hexadecimal digits"));
            unit = static_cast<char16_t>(unit * 16 + h);
            ++pos_;
          }
          // Each escape gives one UTF-16 unit. A surrogate pair written as two escapes comes
          // together in out over two turns; a lone surrogate is kept as it is.
          out.append(QChar(unit));
          // pos_ is already past the digits, so this must bypass the += 2 that serves the
          // two-character escapes.
          continue;
        }
        default:
          // Begins no escape: keep the backslash; the next character is read as usual.
          out.append(u'\\');
          ++pos_;
          continue;
      }
      pos_ += 2;
    }
  }

  std::optional<JsonValue> ReadNumber() {
    const qsizetype start = pos_;
    if (Peek() == u'-') ++pos_;
    // A leading zero stands alone: in 01 the number ends after the 0, and the caller refuses the 1
    // as unexpected text.
    if (Peek() == u'0') {
      ++pos_;
    } else if (IsDigit(Peek())) {
      while (IsDigit(Peek())) ++pos_;
    } else {
      return Fail(QStringLiteral("a digit is missing"));
    }
    if (Peek() == u'.') {
      ++pos_;
      if (!IsDigit(Peek())) return Fail(QStringLiteral("a digit is missing"));
      while (IsDigit(Peek())) ++pos_;
    }
    if (Peek() == u'e' || Peek() == u'E') {
      ++pos_;
      if (Peek() == u'+' || Peek() == u'-') ++pos_;
      if (!IsDigit(Peek())) return Fail(QStringLiteral("a digit is missing"));
      while (IsDigit(Peek())) ++pos_;
    }
    // The checks above let through only ASCII digits, signs, '.', 'e' and 'E', so Latin-1 loses
    // nothing.
    const std::string number = text_.mid(start, pos_ - start).toLatin1().toStdString();
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves value untouched when out of range and does not tell overflow from
    // underflow here, so the text itself has to decide.
    if (ec == std::errc::result_out_of_range) return JsonValue(OutOfRange(number));
    if (ec != std::errc() || end != number.data() + number.size()) {
      return Fail(QStringLiteral("unreadable number"));
    }
    return JsonValue(value);
  }

  QStringView text_;
  qsizetype pos_ = 0;
  QString error_;
};

}  // namespace

JsonReadResult ReadJson(QStringView text) { return Reader(text).Read(); }
