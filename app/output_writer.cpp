#include "app/output_writer.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace {

QImage OnWhite(const QImage& canvas) {
  QImage flat(canvas.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, canvas);
  return flat;
}

}  // namespace

QByteArray EncodeImage(const QImage& canvas, OutputFormat format, int quality,
                       bool may_be_transparent) {
  if (canvas.isNull()) return {};
  const bool jpeg = format == OutputFormat::kJpeg;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, jpeg ? "jpeg" : "png");
  if (jpeg) writer.setQuality(quality);
  const bool written =
      jpeg && may_be_transparent ? writer.write(OnWhite(canvas)) : writer.write(canvas);
  return written ? bytes : QByteArray();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
    return true;
  }
  if (error) *error = file.errorString();
  return false;
}
