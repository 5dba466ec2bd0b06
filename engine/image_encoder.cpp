// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/image_encoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <optional>
#include <utility>

#include "engine/image_codec.h"
#include "engine/jpeg_writer.h"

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

Failure NotEncoded(FailureKind kind = FailureKind::kNotEncoded) {
  return {kind, 0, QStringLiteral("cannot be encoded")};
}

Result<QByteArray> WriteWithQt(const QImage& image, const char* format, int quality,
                               int compression) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  if (compression >= 0) writer.setCompression(compression);
  if (writer.write(image) && !bytes.isEmpty()) return bytes;
  return NotEncoded(writer.error() == QImageWriter::UnsupportedFormatError
                        ? FailureKind::kCodecMissing
                        : FailureKind::kNotEncoded);
}

// A view of the image's pixels (no copy) that states the resolution, where it states another;
// lives no longer than the image.
QImage WithResolution(const QImage& image, const std::optional<ImageResolution>& resolution) {
  if (!resolution) return image;
  const int x = DotsPerMeterX(*resolution);
  const int y = DotsPerMeterY(*resolution);
  if (x <= 0 || y <= 0 || (image.dotsPerMeterX() == x && image.dotsPerMeterY() == y)) return image;
  QImage view(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
              image.format());
  view.setColorTable(image.colorTable());
  view.setColorSpace(image.colorSpace());
  view.setOffset(image.offset());
  for (const QString& key : image.textKeys()) view.setText(key, image.text(key));
  view.setDotsPerMeterX(x);
  view.setDotsPerMeterY(y);
  return view;
}

Result<QByteArray> WriteJpegOf(const QImage& image, const EncodeOptions& options) {
  JpegWriteSettings settings;
  settings.quality = options.quality;
  settings.subsampling = options.subsampling;
  if (options.metadata.resolution) settings.density = *options.metadata.resolution;
  // Photoshop's resources go in first: the metadata step writes the IPTC among them.
  if (!options.choice.strip_metadata) {
    for (const JpegMarkerSegment& segment : options.metadata.segments) {
      if (IsPhotoshopSegment(segment)) settings.segments.append(segment);
    }
  }
  return WriteJpeg(options.may_be_transparent ? FlattenOnWhite(image) : image, settings,
                   options.scratch);
}

Result<QByteArray> WritePixels(const QImage& image, const EncodeOptions& options) {
  switch (options.format) {
    case ImageFormat::kPng: {
      QByteArray png = BitmapToPng(WithResolution(image, options.metadata.resolution));
      if (png.isEmpty()) return NotEncoded();
      return png;
    }
    case ImageFormat::kJpeg:
      return WriteJpegOf(image, options);
    case ImageFormat::kWebp:
      return WriteWithQt(image, "webp", options.quality, -1);
    case ImageFormat::kTiff: {
      const QImage pixels =
          options.may_be_transparent ? image : image.convertToFormat(QImage::Format_RGB32);
      return WriteWithQt(WithResolution(pixels, options.metadata.resolution), "tiff", -1, kTiffLzw);
    }
    case ImageFormat::kBmp:
      return WriteWithQt(options.may_be_transparent ? FlattenOnWhite(image) : image, "bmp", -1, -1);
  }
  return NotEncoded();
}

}  // namespace

Result<EncodedImage> EncodeImage(const QImage& image, const EncodeOptions& options) {
  if (image.isNull()) {
    return Failure{FailureKind::kNotAnImage, 0, QStringLiteral("no image to encode")};
  }
  const bool strip_text = options.choice.strip_metadata;
  const QImage source = image.textKeys().isEmpty() ? image : WithoutMetadataText(image, strip_text);
  Result<QByteArray> pixels = WritePixels(source, options);
  if (!pixels) return pixels.Why();
  EncodedImage encoded;
  encoded.bytes = std::move(*pixels);
  if (options.format == ImageFormat::kBmp) return encoded;  // BMP holds no metadata

  // Qt's writers write the colour profile themselves; the JPEG encoder does not.
  const QColorSpace& space = image.colorSpace();
  const QByteArray icc =
      options.format == ImageFormat::kJpeg && space.isValid() ? space.iccProfile() : QByteArray();
  const Result<void> embedded =
      EmbedImageMetadata(encoded.bytes, options.metadata, icc, image.size(), options.choice);
  if (!embedded) {
    encoded.notes << QStringLiteral("written without its metadata (%1)").arg(embedded.Why().detail);
  }
  // The comments and makers' segments go in last: the metadata step would move a comment and
  // end it with a zero byte.
  if (options.format == ImageFormat::kJpeg && !options.choice.strip_metadata) {
    QVector<JpegMarkerSegment> rest;
    for (const JpegMarkerSegment& segment : options.metadata.segments) {
      if (!IsPhotoshopSegment(segment)) rest.append(segment);
    }
    InsertAfterAppSegments(encoded.bytes, rest);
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
