#include "exchange/json_path.h"

namespace {

bool IsNameStart(QChar c) {
  return c == u'_' || c == u'$' || (c.unicode() < 0x80 ? c.isLetter() : c.isLetterOrNumber());
}

bool IsNamePart(QChar c) { return IsNameStart(c) || (c >= u'0' && c <= u'9'); }

}  // namespace

std::optional<QVector<JsonPathStep>> ParseJsonPath(QStringView path) {
  QVector<JsonPathStep> steps;
  qsizetype i = 0;
  const qsizetype n = path.size();
  bool expect_name = true;  // at the start and after '.'
  while (i < n || expect_name) {
    if (expect_name) {
      if (i >= n || !IsNameStart(path[i])) return std::nullopt;
      const qsizetype start = i;
      while (i < n && IsNamePart(path[i])) ++i;
      steps.push_back({path.mid(start, i - start).toString(), -1});
      expect_name = false;
    } else if (path[i] == u'.') {
      ++i;
      expect_name = true;
    } else if (path[i] == u'[') {
      ++i;
      const qsizetype start = i;
      while (i < n && path[i] >= u'0' && path[i] <= u'9') ++i;
      if (i == start || i >= n || path[i] != u']' || i - start > 9) return std::nullopt;
      steps.push_back({QString(), path.mid(start, i - start).toLongLong()});
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return steps;
}
