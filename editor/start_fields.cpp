// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/start_fields.h"

TextLayerFields StartTextFields() {
  TextLayerFields fields;
  fields.family = QStringLiteral("微软雅黑");
  fields.text = QStringLiteral("示例文字");
  return fields;
}
