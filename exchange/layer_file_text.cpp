// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/layer_file_text.h"

#include <QStringDecoder>
#include <optional>

namespace {

// Where the first invalid sequence starts: the bytes are fed one at a time to a decoder that
// keeps its state between them, and the end of the last character it put out before it met an
// error is that start. A sequence that the file's end cuts short starts there too.
qsizetype FirstInvalidOffset(const QByteArray& bytes, qsizetype start, QStringDecoder& decoder) {
  qsizetype boundary = start;
  for (qsizetype i = start; i < bytes.size(); ++i) {
    const QString decoded = decoder.decode(QByteArrayView(bytes).sliced(i, 1));
    if (decoder.hasError()) return boundary;
    if (!decoded.isEmpty()) boundary = i + 1;
  }
  return boundary;
}

}  // namespace

Result<QString> DecodeLayerFileText(const QByteArray& bytes, LayerFileEncoding encoding) {
  auto fail = [](const QString& reason, FailureKind kind = FailureKind::kMalformed) {
    return Failure{kind, 0, reason};
  };
  // Stateless: a sequence cut short at the end is an error, not a sequence awaiting more bytes.
  constexpr auto kStateless = QStringConverter::Flag::Stateless;
  std::optional<QStringDecoder> decoder;
  std::optional<QStringDecoder> feeder;  // keeps its state, to find where an error starts
  qsizetype mark_size = 0;
  QString name;
  if (encoding == LayerFileEncoding::kGb18030) {
    decoder.emplace("GB18030", kStateless);
    feeder.emplace("GB18030");
    if (!decoder->isValid()) {
      return fail(QStringLiteral("GB 18030 text cannot be read here"), FailureKind::kCodecMissing);
    }
    name = QStringLiteral("GB 18030");
  } else {
    const std::optional<QStringConverter::Encoding> by_mark =
        QStringConverter::encodingForData(bytes);
    const QStringConverter::Encoding unicode = by_mark.value_or(QStringConverter::Utf8);
    if (unicode == QStringConverter::Utf8) {
      mark_size = by_mark ? 3 : 0;
      name = QStringLiteral("UTF-8");
    } else if (unicode == QStringConverter::Utf16LE || unicode == QStringConverter::Utf16BE) {
      mark_size = 2;
      name = QStringLiteral("UTF-16");
    } else {
      return fail(QStringLiteral("the file is UTF-32 text; save it as UTF-8"));
    }
    decoder.emplace(unicode, kStateless);  // drops the byte-order mark
    feeder.emplace(unicode);
  }
  QString text = decoder->decode(bytes);
  if (!decoder->hasError()) return text;
  const qsizetype offset = FirstInvalidOffset(bytes, mark_size, *feeder);
  QString reason =
      QStringLiteral("not %1 text: invalid byte sequence at byte offset %2").arg(name).arg(offset);
  if (encoding == LayerFileEncoding::kUnicode) {
    reason += QStringLiteral(
        " (layer JSON is read as UTF-8, or UTF-16 with a byte-order mark; "
        "give --encoding gb18030 for a GB 18030 file)");
  }
  return fail(reason);
}
