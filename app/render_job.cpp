#include "app/render_job.h"

#include <QFileInfo>
#include <QImageReader>
#include <utility>

#include "app/exif_copy.h"
#include "app/output_writer.h"
#include "engine/image_codec.h"
#include "engine/prepared_layers.h"
#include "engine/stamping.h"

namespace {

bool IsJpegFile(const QString& path) {
  return QImageReader::imageFormat(path) == QByteArrayLiteral("jpeg");
}

}  // namespace

RenderOutcome RenderImage(const RenderJob& job, const PreparedLayers& layers, int quality) {
  QImage decoded = DecodeImageFile(job.input);
  if (decoded.isNull()) {
    const QFileInfo info(job.input);
    if (!info.exists()) return {false, QStringLiteral("no such file")};
    if (!info.isReadable()) return {false, QStringLiteral("cannot be opened")};
    return {false, QStringLiteral("cannot be read as an image")};
  }
  const bool may_be_transparent = decoded.hasAlphaChannel();
  QImage canvas = MakeCanvas(std::move(decoded));  // converted in place, not copied
  layers.Draw(canvas);

  QByteArray bytes = EncodeImage(canvas, job.format, quality, may_be_transparent);
  if (bytes.isEmpty()) return {false, QStringLiteral("cannot be encoded")};
  const QSize size = canvas.size();
  canvas = QImage();  // the encoded bytes are all that is left to write

  QString note;
  if (job.format == OutputFormat::kJpeg && IsJpegFile(job.input)) {
    QString reason;
    if (!CopyJpegExif(job.input, size, bytes, &reason)) {
      note = QStringLiteral("written without its EXIF (%1)").arg(reason);
    }
  }
  QString reason;
  if (!WriteFileAtomically(job.output, bytes, &reason)) {
    return {false, QStringLiteral("cannot write %1: %2").arg(job.output, reason)};
  }
  return {true, note};
}
