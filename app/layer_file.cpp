/*
 * Reads and writes layer lists as layer JSON or as a scheme workbook. Reading goes by the file's
 * content and writing by its name, so a workbook that was renamed to .json can still be read. JSON
 * bytes pass through DecodeText, which settles the character encoding before the parser sees them.
 */
#include "app/layer_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "engine/atomic_file.h"
#include "exchange/layer_json.h"
#include "exchange/scheme_workbook.h"

namespace {

QString DecodeText(const QByteArray& bytes) {
  const std::optional<QStringConverter::Encoding> by_mark =
      QStringConverter::encodingForData(bytes);
  QStringDecoder utf(by_mark.value_or(QStringConverter::Utf8));  // drops the byte-order mark
  QString text = utf.decode(bytes);
  // A byte-order mark decides the encoding even if some bytes do not decode; only unmarked bytes
  // that are not valid UTF-8 are tried as GB 18030.
  if (!utf.hasError() || by_mark) return text;
  QStringDecoder gb18030("GB18030");
  // Not every Qt build has this codec. Without it, or when these bytes fail in it too, the result
  // is the UTF-8 text with replacement characters.
  if (!gb18030.isValid()) return text;
  QString wide = gb18030.decode(bytes);
  return gb18030.hasError() ? text : wide;
}

}  // namespace

// Looks at the last suffix only, in any case: list.json.ZORV is a workbook.
LayerFileKind LayerFileKindOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("json")) return LayerFileKind::kJson;
  if (suffix == QLatin1String("zorv") || suffix == QLatin1String("xlsx")) {
    return LayerFileKind::kWorkbook;
  }
  return LayerFileKind::kUnknown;
}

std::optional<QVector<LayerRow>> ReadLayerFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  QString reason;
  std::optional<QVector<LayerRow>> rows;
  // The signature that opens a zip file. The workbook reader gets the path and not these bytes,
  // whereas an empty file fails this test and goes to the JSON parser.
  if (bytes.startsWith("PK\x03\x04")) {
    rows = ReadSchemeWorkbook(path, &reason);
  } else {
    rows = ParseLayerJson(DecodeText(bytes), &reason);
  }
  if (!rows && error) {
    *error = reason.isEmpty() ? QStringLiteral("not a layer list") : reason;
  }
  return rows;
}

bool WriteLayerFile(const QVector<LayerRow>& rows, const QString& path, QString* error) {
  switch (LayerFileKindOf(path)) {
    case LayerFileKind::kWorkbook:
      return WriteSchemeWorkbook(rows, path, error);
    case LayerFileKind::kJson: {
      return WriteFileAtomically(path, LayerJsonText(rows).toUtf8(), CommitMode::kReplace, error) ==
             WriteResult::kWritten;
    }
    case LayerFileKind::kUnknown:
      break;
  }
  if (error) *error = QStringLiteral("the file name must end in .json or .zorv");
  return false;
}
