// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/image_encoder.h"

#include <turbojpeg.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <algorithm>
#include <limits>
#include <memory>

#include "engine/image_codec.h"

namespace {

// TIFF compression 1 is LZW in Qt's writer: lossless, a fraction of the raw size.
constexpr int kTiffLzw = 1;

// Text chunks that hold metadata blocks: the metadata step writes those itself (or leaves them
// out when stripping), so the pixel encoder must not write stale copies.
bool IsMetadataText(const QString& key) {
  return key.startsWith(QLatin1String("Raw profile type"), Qt::CaseInsensitive) ||
         key == QLatin1String("XML:com.adobe.xmp");
}

QImage WithoutMetadataText(const QImage& image, bool strip_all) {
  QImage result = image;
  for (const QString& key : image.textKeys()) {
    if (strip_all || IsMetadataText(key)) result.setText(key, QString());
  }
  return result;
}

QByteArray WriteWithQt(const QImage& image, const char* format, int quality, int compression) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (compression >= 0) writer.setCompression(compression);
  return writer.write(image) ? bytes : QByteArray();
}

struct TurboJpegDestroy {
  void operator()(void* handle) const { tjDestroy(handle); }
};

// libjpeg-turbo directly: Qt's writer always subsamples chroma 4:2:0.
QByteArray WriteJpeg(const QImage& opaque, int quality, ChromaSubsampling subsampling,
                     ScratchMemory* scratch, QString* error) {
  QImage pixels = opaque;
  if (pixels.format() != QImage::Format_RGB32 &&
      pixels.format() != QImage::Format_ARGB32_Premultiplied &&
      pixels.format() != QImage::Format_ARGB32) {
    pixels = pixels.convertToFormat(QImage::Format_RGB32);
  }
  const std::unique_ptr<void, TurboJpegDestroy> compressor(tjInitCompress());
  if (!compressor) {
    *error = QString::fromUtf8(tjGetErrorStr2(nullptr));
    return {};
  }
  // A 32-bit pixel is one native-endian word 0xAARRGGBB.
  const int pixel_format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
  const int sampling = subsampling == ChromaSubsampling::k444 ? TJSAMP_444 : TJSAMP_420;
  // Written into a buffer sized for the worst case: the library would start with 4 KB and copy
  // into ever larger buffers. Only the written part is ever touched. With a scratch buffer the
  // bytes are copied out of it (its pages faulted in once for a whole batch); without, they are
  // written straight into the bytes returned and the rest is given back.
  const unsigned long capacity = tjBufSize(pixels.width(), pixels.height(), sampling);
  if (capacity == static_cast<unsigned long>(-1) ||
      capacity > static_cast<unsigned long>(std::numeric_limits<qsizetype>::max())) {
    *error = QString::fromUtf8(tjGetErrorStr2(nullptr));
    return {};
  }
  QByteArray jpeg;
  unsigned char* out = scratch ? scratch->Bytes(capacity) : nullptr;
  if (!out) {
    jpeg = QByteArray(static_cast<qsizetype>(capacity), Qt::Uninitialized);
    out = reinterpret_cast<unsigned char*>(jpeg.data());
  }
  unsigned long size = capacity;
  if (tjCompress2(compressor.get(), pixels.constBits(), pixels.width(),
                  static_cast<int>(pixels.bytesPerLine()), pixels.height(), pixel_format, &out,
                  &size, sampling, std::clamp(quality, 1, 100), TJFLAG_NOREALLOC) != 0) {
    *error = QString::fromUtf8(tjGetErrorStr2(compressor.get()));
    return {};
  }
  if (jpeg.isNull()) return QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
  jpeg.resize(static_cast<qsizetype>(size));
  jpeg.squeeze();
  return jpeg;
}

QByteArray WritePixels(const QImage& image, const EncodeOptions& options, QString* error) {
  switch (options.format) {
    case ImageFormat::kPng:
      return BitmapToPng(image);
    case ImageFormat::kJpeg:
      return WriteJpeg(options.may_be_transparent ? FlattenOnWhite(image) : image, options.quality,
                       options.subsampling, options.scratch, error);
    case ImageFormat::kWebp:
      return WriteWithQt(image, "webp", options.quality, -1);
    case ImageFormat::kTiff:
      return WriteWithQt(
          options.may_be_transparent ? image : image.convertToFormat(QImage::Format_RGB32), "tiff",
          -1, kTiffLzw);
    case ImageFormat::kBmp:
      return WriteWithQt(options.may_be_transparent ? FlattenOnWhite(image) : image, "bmp", -1, -1);
  }
  return {};
}

}  // namespace

EncodedImage EncodeImage(const QImage& image, const EncodeOptions& options) {
  EncodedImage encoded;
  if (image.isNull()) {
    encoded.error = QStringLiteral("no image to encode");
    return encoded;
  }
  const bool strip_text = options.choice.strip_metadata;
  const QImage source = image.textKeys().isEmpty() ? image : WithoutMetadataText(image, strip_text);
  encoded.bytes = WritePixels(source, options, &encoded.error);
  if (encoded.bytes.isEmpty()) {
    if (encoded.error.isEmpty()) encoded.error = QStringLiteral("cannot be encoded");
    return encoded;
  }
  if (options.format == ImageFormat::kBmp) return encoded;  // BMP holds no metadata

  // Qt's writers write the colour profile themselves; the JPEG encoder does not.
  const QColorSpace& space = image.colorSpace();
  const QByteArray icc =
      options.format == ImageFormat::kJpeg && space.isValid() ? space.iccProfile() : QByteArray();
  QString reason;
  if (!EmbedImageMetadata(encoded.bytes, options.metadata, icc, image.size(), options.choice,
                          &reason)) {
    encoded.notes << QStringLiteral("written without its metadata (%1)").arg(reason);
  }
  return encoded;
}

bool FormatOfSuffix(const QString& suffix, ImageFormat* format) {
  const QString lower = suffix.toLower();
  ImageFormat found;
  if (lower == QLatin1String("png")) {
    found = ImageFormat::kPng;
  } else if (lower == QLatin1String("jpg") || lower == QLatin1String("jpeg")) {
    found = ImageFormat::kJpeg;
  } else if (lower == QLatin1String("webp")) {
    found = ImageFormat::kWebp;
  } else if (lower == QLatin1String("tif") || lower == QLatin1String("tiff")) {
    found = ImageFormat::kTiff;
  } else if (lower == QLatin1String("bmp")) {
    found = ImageFormat::kBmp;
  } else {
    return false;
  }
  if (format) *format = found;
  return true;
}

QString SuffixOfFormat(ImageFormat format) {
  switch (format) {
    case ImageFormat::kPng:
      return QStringLiteral("png");
    case ImageFormat::kJpeg:
      return QStringLiteral("jpg");
    case ImageFormat::kWebp:
      return QStringLiteral("webp");
    case ImageFormat::kTiff:
      return QStringLiteral("tif");
    case ImageFormat::kBmp:
      return QStringLiteral("bmp");
  }
  return QStringLiteral("png");
}
