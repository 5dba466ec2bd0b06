/*
 * Turns a canvas into PNG or JPEG bytes and puts bytes on disk as a whole file or not at all. An
 * empty array from EncodeImage means that there was nothing to encode or that encoding failed.
 */
#include "app/output_writer.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

#include "engine/image_codec.h"

QByteArray EncodeImage(const QImage& canvas, OutputFormat format, int quality,
                       bool may_be_transparent) {
  if (canvas.isNull()) return {};
  // PNG through the engine's encoder, tuned for speed and lossless.
  if (format != OutputFormat::kJpeg) return BitmapToPng(canvas);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(quality);
  // JPEG has no alpha channel, so a canvas that may be transparent is flattened first.
  const bool written = writer.write(may_be_transparent ? FlattenOnWhite(canvas) : canvas);
  return written ? bytes : QByteArray();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  // The bytes go to a temporary file that commit() renames into place. The chain stops at the
  // first failure, and without a commit an existing file at the path stays as it was.
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
    return true;
  }
  if (error) *error = file.errorString();
  return false;
}
