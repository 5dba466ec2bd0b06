// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/text_to_int.h"

#include <algorithm>
#include <limits>

namespace {

// Full-width forms U+FF01..U+FF5E map to ASCII by a fixed offset.
char16_t HalfWidth(char16_t c) {
  // For example the full-width five, U+FF15, less 0xFEE0 is 0x35, the ASCII "5".
  if (c >= 0xFF01 && c <= 0xFF5E) return static_cast<char16_t>(c - 0xFEE0);
  if (c == 0x3000) return u' ';
  return c;
}

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

int TextToInt(const QString& text) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n && IsBlank(HalfWidth(text[i].unicode()))) ++i;
  bool negative = false;
  if (i < n) {
    const char16_t sign = HalfWidth(text[i].unicode());
    if (sign == u'+' || sign == u'-') {
      negative = sign == u'-';
      ++i;
    }
  }
  // The limit is 2147483648, one more than the largest int, because that is the magnitude of the
  // smallest. Capping at each digit keeps value * 10 far inside 64 bits, however long the text.
  constexpr qint64 kLimit = qint64{std::numeric_limits<int>::max()} + 1;
  qint64 value = 0;
  for (; i < n; ++i) {
    const char16_t c = HalfWidth(text[i].unicode());
    if (c < u'0' || c > u'9') break;
    value = std::min(value * 10 + (c - u'0'), kLimit);
  }
  // "-9999999999" ends as -2147483648, and without the minus as 2147483647.
  if (negative) return static_cast<int>(-value);
  return static_cast<int>(std::min(value, kLimit - 1));
}
