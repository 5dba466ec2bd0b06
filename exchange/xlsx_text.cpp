// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/xlsx_text.h"

#include <cmath>

namespace {

bool IsHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// True when `text` holds "_x" and four hex digits at `at` (the closing underscore not needed).
bool StartsEscapeBody(QStringView text, qsizetype at) {
  if (at + 6 > text.size() || text[at] != u'_' || (text[at + 1] != u'x' && text[at + 1] != u'X'))
    return false;
  for (qsizetype i = at + 2; i < at + 6; ++i) {
    if (!IsHexDigit(text[i])) return false;
  }
  return true;
}

// True when `text` holds a whole escape at `at`: "_x", four hex digits, "_".
bool IsEscape(QStringView text, qsizetype at) {
  return at + 7 <= text.size() && text[at + 1] == u'x' && StartsEscapeBody(text, at) &&
         text[at + 6] == u'_';
}

void AppendEscape(QString& out, char16_t code) {
  out += QStringLiteral("_x") + QString::number(code, 16).rightJustified(4, u'0').toUpper() + u'_';
}

bool IsXmlControl(char16_t c) { return (c < 0x20 && c != u'\t' && c != u'\n') || c >= 0xFFFE; }

}  // namespace

QString EscapeXlsxText(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += text[i];
      out += text[++i];
    } else if (IsXmlControl(c) || QChar::isSurrogate(c)) {
      AppendEscape(out, c);
    } else if (StartsEscapeBody(text, i)) {
      // Over-escaping is harmless: `_x005F_` always decodes to "_", whatever follows it.
      out += QStringLiteral("_x005F_");
    } else {
      out += text[i];
    }
  }
  return out;
}

QString DecodeXlsxText(QStringView text) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    if (IsEscape(text, i)) {
      out += QChar(static_cast<char16_t>(text.mid(i + 2, 4).toUInt(nullptr, 16)));
      i += 7;
    } else {
      out += text[i++];
    }
  }
  return out;
}

QString FormatGeneralNumber(const QString& stored) {
  bool ok = false;
  const double value = stored.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return stored;
  if (value == 0) return QStringLiteral("0");  // also for -0
  return QString::number(value, 'g', 15).toUpper();
}

QString CellAddress(int row, int column) {
  QString letters;
  for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'a' + (c - 1) % 26));
  return letters + QString::number(row + 1);
}
