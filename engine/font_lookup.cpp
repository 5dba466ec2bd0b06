// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/font_lookup.h"

#include <QFontDatabase>
#include <QStringList>
#include <array>

namespace {

struct FamilyMapping {
  QStringList windows_names;
  QStringList substitutes;  // in order of preference
};

const QStringList kChineseSans = {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Noto Sans CJK SC",
                                  "Droid Sans Fallback"};

const std::array<FamilyMapping, 7>& Mappings() {
  static const std::array<FamilyMapping, 7> mappings = {{
      {{"微软雅黑", "Microsoft YaHei", "Microsoft YaHei UI"}, kChineseSans},
      {{"黑体", "SimHei"}, kChineseSans},
      {{"宋体", "SimSun", "新宋体", "NSimSun"},
       QStringList{"Noto Serif CJK SC", "AR PL UMing CN"} + kChineseSans},
      {{"楷体", "KaiTi", "楷体_GB2312", "KaiTi_GB2312"},
       QStringList{"AR PL UKai CN"} + kChineseSans},
      {{"Arial"}, {"Liberation Sans", "DejaVu Sans", "WenQuanYi Micro Hei"}},
      {{"Times New Roman"}, {"Liberation Serif", "DejaVu Serif", "WenQuanYi Micro Hei"}},
      {{"Courier New"}, {"Liberation Mono", "DejaVu Sans Mono", "WenQuanYi Micro Hei Mono"}},
  }};
  return mappings;
}

}  // namespace

QString ResolveFontFamily(const QString& requested) {
  if (requested.isEmpty()) return {};
  // An installed family's exact name is the common case; checking the list first spares
  // hasFamily's alias resolution through fontconfig, which costs more than drawing a short text.
  if (QFontDatabase::families().contains(requested) || QFontDatabase::hasFamily(requested)) {
    return requested;
  }
  for (const FamilyMapping& mapping : Mappings()) {
    if (!mapping.windows_names.contains(requested, Qt::CaseInsensitive)) continue;
    for (const QString& substitute : mapping.substitutes) {
      if (QFontDatabase::hasFamily(substitute)) return substitute;
    }
    return {};
  }
  return {};
}
