#include "app/render_job.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

#include "app/exif_copy.h"
#include "app/output_writer.h"
#include "engine/image_codec.h"
#include "engine/prepared_layers.h"
#include "engine/stamping.h"

namespace {

// By content, as the decoder tells formats apart: a JPEG starts with an SOI marker.
bool IsJpegFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(3) == QByteArrayLiteral("\xFF\xD8\xFF");
}

RenderedImage Failed(const QString& reason) { return {false, {}, reason}; }

}  // namespace

RenderedImage RenderImageBytes(const RenderJob& job, const PreparedLayers& layers, int quality) {
  DecodedImage decoded = DecodeImageFileWithReason(job.input);
  switch (decoded.failure) {
    case DecodeFailure::kNone:
      break;
    case DecodeFailure::kTruncated:
      return Failed(QStringLiteral("truncated: the file ends before its image data does"));
    case DecodeFailure::kTooLarge:
      return Failed(QStringLiteral("too large to decode"));
    case DecodeFailure::kUnreadable:
    case DecodeFailure::kNotAnImage: {
      const QFileInfo info(job.input);
      if (!info.exists()) return Failed(QStringLiteral("no such file"));
      if (!info.isReadable()) return Failed(QStringLiteral("cannot be opened"));
      return Failed(QStringLiteral("cannot be read as an image"));
    }
  }
  const bool may_be_transparent = decoded.image.hasAlphaChannel();
  QImage canvas = MakeCanvas(std::move(decoded.image));  // converted in place, not copied
  layers.Draw(canvas);

  RenderedImage rendered{true, EncodeImage(canvas, job.format, quality, may_be_transparent), {}};
  if (rendered.bytes.isEmpty()) return Failed(QStringLiteral("cannot be encoded"));
  if (job.format == OutputFormat::kJpeg && IsJpegFile(job.input)) {
    QString reason;
    if (!CopyJpegExif(job.input, canvas.size(), rendered.bytes, &reason)) {
      rendered.note = QStringLiteral("written without its EXIF (%1)").arg(reason);
    }
  }
  return rendered;
}
