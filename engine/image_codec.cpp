// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/image_codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <cerrno>
#include <limits>
#include <optional>

#include "engine/gif_data_check.h"
#include "engine/heif_reader.h"
#include "engine/ico_size.h"
#include "engine/image_data_check.h"
#include "engine/image_format_support.h"
#include "engine/jpeg_pixels.h"

namespace {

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

// The size a decode will give, from the header. Qt's GIF size scan takes the first image's
// extent where the logical screen is ten times larger, while its decoder keeps the screen; its
// ICO size scan reads a side of 0 as 256, while its decoder takes the image's own.
QSize DeclaredSize(QImageReader& reader, const QByteArray& bytes) {
  if (IsGifData(bytes)) return GifCanvasSize(bytes);
  if (LooksLikeIcoData(bytes)) {
    QBuffer sniffed;
    sniffed.setData(bytes);
    sniffed.open(QIODevice::ReadOnly);
    if (QImageReader::imageFormat(&sniffed) == "ico") return IcoDecodedSize(bytes);
  }
  return UprightSize(reader);
}

// A colour JPEG that needs no turning and carries no text, decoded straight into 32-bit RGB: as
// the reader would decode it, without its per-row conversion. Null for any other image.
QImage UprightJpegPixels(QImageReader& reader, const QByteArray& bytes, CanvasMemory* memory) {
  if (reader.format() != "jpeg" || reader.transformation() != QImageIOHandler::TransformationNone ||
      !reader.textKeys().isEmpty()) {
    return {};
  }
  return DecodeJpegPixels(bytes, memory);
}

Failure Truncated() {
  return {FailureKind::kTruncated, 0,
          QStringLiteral("truncated: the file ends before its image data does")};
}

Failure TooLarge() { return {FailureKind::kTooLarge, 0, QStringLiteral("too large to decode")}; }

bool IsJpegData(const QByteArray& bytes) { return bytes.startsWith("\xFF\xD8\xFF"); }

// Most inputs are whole colour JPEGs: decoded at once, they need no check of their data first.
// libjpeg warns of data that ends early and UprightJpegPixels drops any decode that warns, so an
// image from here is one the check would have let through. Null where the full way must decide.
QImage WholeJpegPixels(QImageReader& reader, const QByteArray& bytes, CanvasMemory* memory) {
  const QSize size = DeclaredSize(reader, bytes);
  if (!size.isValid() || !SizeAcceptable(size)) return {};
  // Each 8 x 8 block takes a bit at least: far too little data for its size is left to the check,
  // before any pixels are allocated.
  const qint64 blocks = (qint64{size.width()} + 7) / 8 * ((qint64{size.height()} + 7) / 8);
  if (qint64{bytes.size()} * 8 < blocks) return {};
  QImage image = UprightJpegPixels(reader, bytes, memory);
  return SizeAcceptable(image.size()) ? image : QImage();
}

Result<QImage> DecodeData(const QByteArray& bytes, CanvasMemory* memory = nullptr) {
  if (bytes.isEmpty()) return UnreadableImage(bytes);
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  // Only a JPEG's header is read before the check: the check guards the other readers' headers.
  const bool jpeg = IsJpegData(bytes);
  if (jpeg) {
    QImage image = WholeJpegPixels(reader, bytes, memory);
    if (!image.isNull()) return image;
  }
  switch (CheckImageData(bytes)) {
    case ImageDataVerdict::kTruncated:
      return Truncated();
    case ImageDataVerdict::kOversizedChunk:
      return TooLarge();
    case ImageDataVerdict::kPlausible:
      break;
  }
  const QSize size = DeclaredSize(reader, bytes);
  // Formats that cannot tell their size up front still meet Qt's allocation limit.
  if (size.isValid() && !SizeAcceptable(size)) return TooLarge();
  // A JPEG the direct decode refused goes to Qt's reader, which says what it can of it.
  QImage image = jpeg ? QImage() : UprightJpegPixels(reader, bytes, memory);
  if (image.isNull()) image = reader.read();
  // HEIC and AVIF: Qt has no reader for them.
  if (image.isNull() && IsHeif(bytes)) image = DecodeHeif(bytes, kMaxDecodePixels);
  if (image.isNull()) return UnreadableImage(bytes);
  if (!SizeAcceptable(image.size())) return TooLarge();
  return image;
}

// The content of an open file, read whole: mapping it would cost a mapping, faults and an
// unmapping (which interrupts the other threads of the batch) for every photo. Nothing, with
// errno set, when a read fails.
std::optional<QByteArray> FileContent(int fd) {
  struct stat info {};
  // One byte more than the file holds, so that the read which finds its end needs no more room.
  qsizetype capacity = 64 * 1024;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      info.st_size < std::numeric_limits<qsizetype>::max() / 2) {
    capacity = static_cast<qsizetype>(info.st_size) + 1;
  }
  QByteArray bytes(capacity, Qt::Uninitialized);
  qsizetype filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t got =
        ::read(fd, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += got;
  }
  bytes.truncate(filled);
  return bytes;
}

// zlib level 1. QImageWriter takes PNG compression as 0..100 and gives zlib value × 9 / 91.
// On photos, level 1 encodes about six times faster than Qt's default (level 6) for a file
// some 8% larger; written as RGB (below) it is smaller than the default's RGBA file.
constexpr int kPngCompression = 11;

bool EveryPixelOpaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    QRgb all = 0xFF000000u;
    for (int x = 0; x < image.width(); ++x) all &= line[x];
    if (qAlpha(all) != 0xFF) return false;
  }
  return true;
}

// What the PNG writer gets: an opaque 32-bit image seen as RGB (no copy), so that the file has
// no alpha channel: a quarter less data to filter and compress, and no unpremultiplying on the
// way. An image with any transparency keeps its alpha.
QImage PngSource(const QImage& image) {
  const QImage::Format format = image.format();
  if ((format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32) ||
      !EveryPixelOpaque(image)) {
    return image;
  }
  QImage opaque(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                QImage::Format_RGB32);
  opaque.setDotsPerMeterX(image.dotsPerMeterX());
  opaque.setDotsPerMeterY(image.dotsPerMeterY());
  opaque.setOffset(image.offset());
  opaque.setColorSpace(image.colorSpace());
  for (const QString& key : image.textKeys()) opaque.setText(key, image.text(key));
  return opaque;
}

QSize ProbeData(const QByteArray& bytes) {
  if (bytes.isEmpty() || CheckImageData(bytes) != ImageDataVerdict::kPlausible) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = DeclaredSize(reader, bytes);
  return SizeAcceptable(size) ? size : QSize();
}

}  // namespace

void SetImageAllocationLimit() { QImageReader::setAllocationLimit(kImageAllocationLimitMb); }

QImage DecodeImageBytes(const QByteArray& bytes) {
  Result<QImage> decoded = DecodeData(bytes);
  return decoded ? std::move(*decoded) : QImage();
}

QImage DecodeImageFile(const QString& path) {
  Result<QImage> decoded = DecodeImageFileWithReason(path);
  return decoded ? std::move(*decoded) : QImage();
}

Result<QImage> DecodeImageBytesWithReason(const QByteArray& bytes, CanvasMemory* memory) {
  return DecodeData(bytes, memory);
}

Result<QImage> DecodeImageFileWithReason(const QString& path) {
  const Result<QByteArray> bytes = ReadFileWithReason(path);
  if (!bytes) return bytes.Why();
  return DecodeData(*bytes);
}

QByteArray BitmapToPng(const QImage& image) {
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setCompression(kPngCompression);
  // The view of PngSource reads the image's pixels, which outlive the write.
  if (!writer.write(PngSource(image))) return {};
  return bytes;
}

QImage FlattenOnWhite(const QImage& image) {
  if (!image.hasAlphaChannel()) return image;
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, image);
  painter.end();
  return flat;
}

int ImageWidth(const QImage& image) { return image.isNull() ? 0 : image.width(); }

int ImageHeight(const QImage& image) { return image.isNull() ? 0 : image.height(); }

int ProbeImageWidth(const QByteArray& source) {
  const QSize size = ProbeData(source);
  return size.isValid() ? size.width() : 0;
}

int ProbeImageHeight(const QByteArray& source) {
  const QSize size = ProbeData(source);
  return size.isValid() ? size.height() : 0;
}

QByteArray ReadFileBytes(const QString& path) {
  Result<QByteArray> bytes = ReadFileWithReason(path);
  return bytes ? std::move(*bytes) : QByteArray();
}

Result<QByteArray> ReadFileWithReason(const QString& path) {
  std::optional<QByteArray> bytes;
  int error_number = ENOENT;
  if (!path.isEmpty()) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      bytes = FileContent(fd);
      error_number = errno;
      ::close(fd);
    } else {
      error_number = errno;
    }
  }
  if (bytes) return std::move(*bytes);
  Failure failure = SystemFailure(error_number);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) failure.detail = file.errorString();
  return failure;
}
