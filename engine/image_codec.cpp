#include "engine/image_codec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <mutex>

namespace {

// Qt refuses images above 256 MB by default; our own pixel limit is the real guard, so the
// allocation limit only has to leave room for the largest image we accept plus decoder buffers.
void RaiseAllocationLimitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { QImageReader::setAllocationLimit(1536); });
}

bool SizeAcceptable(const QSize& size) {
  return size.isValid() && qint64{size.width()} * size.height() <= kMaxDecodePixels;
}

// The upright size that a decode with auto-transform produces, read from the header only.
QSize UprightSize(QImageReader& reader) {
  QSize size = reader.size();
  if (size.isValid() && (reader.transformation() & QImageIOHandler::TransformationRotate90)) {
    size.transpose();
  }
  return size;
}

QImage Decode(QImageReader& reader) {
  RaiseAllocationLimitOnce();
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // Formats that cannot tell their size up front still meet Qt's allocation limit.
  if (size.isValid() && !SizeAcceptable(size)) return {};
  QImage image = reader.read();
  if (image.isNull() || !SizeAcceptable(image.size())) return {};
  return image;
}

QSize ProbeSize(const QByteArray& source) {
  if (source.isEmpty()) return {};
  const qsizetype zero = source.indexOf('\0');
  const QByteArray head = zero < 0 ? source : source.left(zero);
  if (head.size() < 4096) {
    const QString path = QString::fromUtf8(head);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
      QImageReader reader(path);
      return UprightSize(reader);
    }
  }
  QBuffer buffer;
  buffer.setData(source);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return UprightSize(reader);
}

}  // namespace

QImage BytesToBitmap(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return Decode(reader);
}

QImage DecodeImageFile(const QString& path) {
  if (path.isEmpty()) return {};
  QImageReader reader(path);
  return Decode(reader);
}

QByteArray BitmapToPng(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image)) return {};
  return bytes;
}

int ImageWidth(const QImage& image) { return image.isNull() ? 0 : image.width(); }

int ImageHeight(const QImage& image) { return image.isNull() ? 0 : image.height(); }

int ProbeImageWidth(const QByteArray& source) {
  const QSize size = ProbeSize(source);
  return size.isValid() ? size.width() : 0;
}

int ProbeImageHeight(const QByteArray& source) {
  const QSize size = ProbeSize(source);
  return size.isValid() ? size.height() : 0;
}

QByteArray ReadFileBytes(const QString& path) {
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}
