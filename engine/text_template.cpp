// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/text_template.h"

#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <optional>

namespace {

// Parses caption templates and fills them in. Walk splits a template into literal runs and tokens
// and hands each to a callback; checking, asking whether the photo's file is needed, and expanding
// differ only in the callbacks they pass. A token callback that returns a non-empty text stops the
// walk, and that text becomes the reported problem. Expansion checks the template first, because
// ValueOf relies on names and counters that ProblemOf has accepted.
constexpr int kMaxCounterDigits = 20;

struct Token {
  QString name;
  QString argument;                 ///< after the first ':'
  std::optional<QString> fallback;  ///< after the first '|'
};

// Walks the template: literal text and tokens in order. Returns the problem that stops it, or
// an empty text when the whole template is sound.
QString Walk(const QString& text, const std::function<void(const QString&)>& literal,
             const std::function<QString(const Token&)>& token) {
  qsizetype at = 0;
  while (at < text.size()) {
    const QChar c = text.at(at);
    if (c == '}') {
      // At the end of the text mid() yields just "}", so a lone final brace is reported too.
      // Reported positions count from 1.
      if (text.mid(at, 2) != QLatin1String("}}")) {
        return QStringLiteral(
                   "a \"}\" without its \"{\" at character %1 (write \"}}\" for a brace)")
            .arg(at + 1);
      }
      literal(QStringLiteral("}"));
      at += 2;
      continue;
    }
    if (c != '{') {
      qsizetype end = at;
      while (end < text.size() && text.at(end) != '{' && text.at(end) != '}') ++end;
      literal(text.mid(at, end - at));
      at = end;
      continue;
    }
    if (text.mid(at, 2) == QLatin1String("{{")) {
      literal(QStringLiteral("{"));
      at += 2;
      continue;
    }
    // The first "}" ends the token, doubled or not, so a token's body cannot hold a brace:
    // "{iso}}" reads the token iso, then reports the second "}" at character 6.
    const qsizetype close = text.indexOf('}', at + 1);
    const qsizetype open = text.indexOf('{', at + 1);
    if (close < 0 || (open >= 0 && open < close)) {
      return QStringLiteral("a \"{\" without its \"}\" at character %1 (write \"{{\" for a brace)")
          .arg(at + 1);
    }
    const QString body = text.mid(at + 1, close - at - 1);
    Token parsed;
    // The bar is split off before the colon, so a fallback may hold colons but an argument no bar:
    // "{date:yyyy|a:b}" gives the name "date", the argument "yyyy" and the fallback "a:b".
    const qsizetype bar = body.indexOf('|');
    const QString spec = bar < 0 ? body : body.left(bar);
    if (bar >= 0) parsed.fallback = body.mid(bar + 1);
    const qsizetype colon = spec.indexOf(':');
    parsed.name = colon < 0 ? spec : spec.left(colon);
    parsed.argument = colon < 0 ? QString() : spec.mid(colon + 1);
    if (const QString problem = token(parsed); !problem.isEmpty()) return problem;
    at = close + 1;
  }
  return {};
}

// START and DIGITS of a counter; nothing when they are no numbers.
std::optional<std::pair<qint64, int>> CounterOf(const QString& argument) {
  const QStringList parts = argument.split(':');
  if (parts.size() > 2) return std::nullopt;
  qint64 start = 1;
  int digits = 1;
  bool ok = true;
  // value() gives an empty string for a missing part, so absent and empty parts both keep their
  // defaults: ":3" counts from 1 with three digits.
  if (!parts.value(0).isEmpty()) start = parts.at(0).toLongLong(&ok);
  if (!ok || start < 0 || start > 1'000'000'000'000LL) return std::nullopt;
  if (!parts.value(1).isEmpty()) digits = parts.at(1).toInt(&ok);
  if (!ok || digits < 1 || digits > kMaxCounterDigits) return std::nullopt;
  return std::make_pair(start, digits);
}

const QStringList& TokenNames() {
  // A name added here needs its own branch in ValueOf, which treats whatever it has not matched as
  // a counter.
  static const QStringList names = {"name",      "ext",   "date",     "camera", "lens",
                                    "iso",       "f",     "exposure", "focal",  "artist",
                                    "copyright", "width", "height",   "counter"};
  return names;
}

// The value of a known token for the photo; empty when the photo has none.
QString ValueOf(const Token& token, const PhotoFacts& facts, qint64 index) {
  const QString& name = token.name;
  if (name == "name") return QFileInfo(facts.file_name).completeBaseName();
  if (name == "ext") return QFileInfo(facts.file_name).suffix();
  if (name == "date") {
    if (!facts.taken.isValid()) return {};
    return facts.taken.toString(token.argument.isEmpty() ? QStringLiteral("yyyy-MM-dd")
                                                         : token.argument);
  }
  if (name == "camera") return facts.camera;
  if (name == "lens") return facts.lens;
  if (name == "iso") return facts.iso;
  if (name == "f") return facts.f_number;
  if (name == "exposure") return facts.exposure;
  if (name == "focal") return facts.focal;
  if (name == "artist") return facts.artist;
  if (name == "copyright") return facts.copyright;
  if (name == "width")
    return facts.size.isValid() ? QString::number(facts.size.width()) : QString();
  if (name == "height") {
    return facts.size.isValid() ? QString::number(facts.size.height()) : QString();
  }
  // Dereferencing is valid only because ProblemOf has turned away unknown names and malformed
  // counters.
  const auto [start, digits] = *CounterOf(token.argument);
  // Pads with zeros but never cuts: START 5, DIGITS 3 and index 2 give "007", while 1000 keeps its
  // four digits.
  return QStringLiteral("%1").arg(start + index, digits, 10, QLatin1Char('0'));
}

QString ProblemOf(const Token& token) {
  if (!TokenNames().contains(token.name)) {
    // Both values go in through one arg() call, so a "%2" inside the token's name is not taken for
    // a place marker.
    return QStringLiteral("\"{%1}\" is no token (known: %2)")
        .arg(token.name, TokenNames().join(QStringLiteral(", ")));
  }
  if (token.name == "counter" && !CounterOf(token.argument)) {
    return QStringLiteral(
               "\"{counter:%1}\" is no counter (START:DIGITS, whole numbers, DIGITS from 1 to %2)")
        .arg(token.argument)
        .arg(kMaxCounterDigits);
  }
  return {};
}

}  // namespace

QString TemplateProblem(const QString& text) {
  return Walk(
      text, [](const QString&) {}, ProblemOf);
}

bool TemplateReadsPhoto(const QString& text) {
  bool reads = false;
  Walk(
      text, [](const QString&) {},
      [&reads](const Token& token) {
        static const QStringList kFromName = {QStringLiteral("name"), QStringLiteral("ext"),
                                              QStringLiteral("counter")};
        // Unknown names count as reading the photo as well. A brace error ends the walk, so only
        // the tokens before it count.
        if (!kFromName.contains(token.name)) reads = true;
        return QString();
      });
  return reads;
}

QString ExpandTemplate(const QString& text, const PhotoFacts& facts, qint64 index) {
  // Once this check passes, the walk below cannot fail, so its result is ignored.
  if (!TemplateProblem(text).isEmpty()) return text;
  QString expanded;
  Walk(
      text, [&](const QString& literal) { expanded += literal; },
      [&](const Token& token) {
        const QString value = ValueOf(token, facts, index);
        // Values and fallbacks are appended without another walk, so braces in a photo's data stay
        // as they are. An empty value without a fallback adds nothing.
        expanded += value.isEmpty() && token.fallback ? *token.fallback : value;
        return QString();
      });
  return expanded;
}
