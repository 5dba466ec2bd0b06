// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/render_option_values.h"

#include "engine/output_format.h"

// Converts output option values between their text and typed forms, for reading options and for
// writing them back. The parsers set the result only after the whole text is accepted, so a
// refused value leaves the earlier setting in place. For format and quality, "same" succeeds with
// an empty optional, which callers must not mistake for a refusal.
bool ParseFormatValue(const QString& text, std::optional<ImageFormat>* format) {
  if (text.compare(QLatin1String("same"), Qt::CaseInsensitive) == 0) {
    format->reset();
    return true;
  }
  const std::optional<ImageFormat> written = WrittenFormatOfSuffix(text);
  if (!written) return false;
  *format = written;
  return true;
}

bool ParseQualityValue(const QString& text, std::optional<int>* quality) {
  if (text.compare(QLatin1String("same"), Qt::CaseInsensitive) == 0) {
    quality->reset();
    return true;
  }
  bool ok = false;
  const int value = text.toInt(&ok);
  // toInt gives 0 on failure, which is a valid quality, so `ok` has to be tested: "0" and "100"
  // pass, "101", "-1" and "abc" do not.
  if (!ok || value < 0 || value > 100) return false;
  *quality = value;
  return true;
}

bool ParseSubsamplingValue(const QString& text, ChromaSubsampling* subsampling) {
  if (text == QLatin1String("444")) {
    *subsampling = ChromaSubsampling::k444;
  } else if (text == QLatin1String("422")) {
    *subsampling = ChromaSubsampling::k422;
  } else if (text == QLatin1String("420")) {
    *subsampling = ChromaSubsampling::k420;
  } else {
    return false;
  }
  return true;
}

QString FormatValueText(std::optional<ImageFormat> format) {
  return format ? SuffixOfFormat(*format) : QStringLiteral("same");
}

QString SubsamplingValueText(ChromaSubsampling subsampling) {
  switch (subsampling) {
    case ChromaSubsampling::k444:
      return QStringLiteral("444");
    case ChromaSubsampling::k422:
      return QStringLiteral("422");
    case ChromaSubsampling::k420:
      return QStringLiteral("420");
    // ParseSubsamplingValue refuses this text and "411", so these two do not survive a round trip.
    case ChromaSubsampling::k440:
      return QStringLiteral("440");
    case ChromaSubsampling::k411:
      return QStringLiteral("411");
  }
  return QStringLiteral("444");
}
