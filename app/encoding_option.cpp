// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "app/encoding_option.h"

// The default must stay a value that LayerFileEncodingNamed accepts: leaving the option out goes
// through the same check as typing it.
QCommandLineOption LayerFileEncodingOption() {
  return QCommandLineOption(
      QStringLiteral("encoding"),
      QStringLiteral("How a layer JSON file is read: utf-8 (default; UTF-16 with a byte-order "
                     "mark is also read) or gb18030."),
      QStringLiteral("utf-8|gb18030"), QStringLiteral("utf-8"));
}

// Lower-cases the value first, so UTF-8 and Utf8 both match; the spelling without a hyphen is
// taken too, though the help does not list it.
std::optional<LayerFileEncoding> LayerFileEncodingNamed(const QString& value) {
  const QString name = value.toLower();
  if (name == QLatin1String("utf-8") || name == QLatin1String("utf8")) {
    return LayerFileEncoding::kUnicode;
  }
  if (name == QLatin1String("gb18030")) return LayerFileEncoding::kGb18030;
  return std::nullopt;
}

QString LayerFileEncodingUsage() { return QStringLiteral("--encoding must be utf-8 or gb18030."); }
