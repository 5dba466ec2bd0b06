// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "fuzz/image_input.h"

#include <QFileInfo>
#include <QSize>
#include <QtEndian>
#include <array>

#include "engine/image_codec.h"
#include "engine/image_metadata.h"
#include "engine/jpeg_coding.h"
#include "engine/jpeg_coefficients.h"
#include "engine/jpeg_segments.h"
#include "engine/lossless_way.h"
#include "engine/mcu_redraw.h"
#include "engine/stamping.h"

namespace {

// Stamping re-decodes and encodes the whole image twice; above this size an input is only
// decoded and probed, so that the fuzzer's time goes to many inputs rather than a few large ones.
constexpr qint64 kStampedPixels = qint64{1} << 20;

const std::array<QString, 6> kTexts = {
    QStringLiteral("Ag"),
    QStringLiteral("示例文字 Stamp"),
    QStringLiteral("A long line of a photo's caption, drawn at a small size far past the right "
                   "edge of the photo"),
    QStringLiteral("one\r\ntwo\tthree\rfour\n"),
    QString(),
    QStringLiteral("שלום abc ﷽ e\u0301"),
};

const std::array<QString, 5> kFamilies = {
    QStringLiteral("WenQuanYi Micro Hei"),
    QStringLiteral("微软雅黑"),
    QStringLiteral("Arial"),
    QString(),
    QStringLiteral("No Such Family"),
};

template <typename T>
T Take(const char*& at) {
  const T value = qFromLittleEndian<T>(at);
  at += sizeof(T);
  return value;
}

template <typename T>
void Put(QByteArray& bytes, T value) {
  char raw[sizeof(T)];
  qToLittleEndian(value, raw);
  bytes.append(raw, sizeof(T));
}

ImageFuzzValues ReadValues(const QByteArray& data) {
  const char* at = data.constData();
  ImageFuzzValues v;
  v.text_choice = Take<quint8>(at);
  v.family_choice = Take<quint8>(at);
  v.style = Take<qint8>(at);
  v.hint = Take<qint8>(at);
  v.placement = Take<qint8>(at);
  v.repeat = Take<qint8>(at);
  v.rotate_flip = Take<qint8>(at);
  at += 1;  // padding
  v.font_size = Take<qint32>(at);
  v.colour = Take<qint32>(at);
  v.x = Take<qint32>(at);
  v.y = Take<qint32>(at);
  v.zoom = Take<qint32>(at);
  v.opacity = Take<qint32>(at);
  return v;
}

// The bytes up to the first zero byte name a file for the probes; inputs that do are left out,
// so that the fuzzer reads images rather than the machine's files.
bool NamesAFile(const QByteArray& image) {
  const qsizetype zero = image.indexOf('\0');
  const QByteArray head = zero < 0 ? image : image.left(zero);
  return head.size() < 4096 && !head.isEmpty() && QFileInfo(QString::fromUtf8(head)).exists();
}

QString CheckStampResult(const char* what, const QByteArray& png, const QSize& size) {
  const QSize stamped(ProbeImageWidth(png), ProbeImageHeight(png));
  if (stamped == size) return {};
  return QStringLiteral("%1 of a %2 x %3 image gives %4 x %5")
      .arg(QLatin1String(what))
      .arg(size.width())
      .arg(size.height())
      .arg(stamped.width())
      .arg(stamped.height());
}

// The readers that take what they need from a file's bytes beside its pixels: the metadata, the
// JPEG coding and the JPEG head. Whatever the bytes, they give sound values.
QString CheckHeaderReaders(const QByteArray& image) {
  (void)ReadImageMetadata(image);
  if (const std::optional<JpegCoding> coding = ReadJpegCoding(image)) {
    if (coding->quality < 1 || coding->quality > 100) {
      return QStringLiteral("a JPEG quality estimate of %1").arg(coding->quality);
    }
  }
  const JpegHeadFacts head = ReadJpegHead(image);
  for (const JpegMarkerSegment& segment : head.kept) {
    const bool app_or_comment =
        (segment.marker >= 0xE0 && segment.marker <= 0xEF) || segment.marker == 0xFE;
    if (!app_or_comment || segment.payload.size() > image.size()) {
      return QStringLiteral("a kept JPEG segment with marker %1 and %2 bytes from %3 bytes")
          .arg(segment.marker, 0, 16)
          .arg(segment.payload.size())
          .arg(image.size());
    }
  }
  return {};
}

}  // namespace

QByteArray ImageFuzzInput(const ImageFuzzValues& v, const QByteArray& image) {
  QByteArray bytes;
  Put(bytes, v.text_choice);
  Put(bytes, v.family_choice);
  Put(bytes, v.style);
  Put(bytes, v.hint);
  Put(bytes, v.placement);
  Put(bytes, v.repeat);
  Put(bytes, v.rotate_flip);
  Put(bytes, quint8{0});
  Put(bytes, v.font_size);
  Put(bytes, v.colour);
  Put(bytes, v.x);
  Put(bytes, v.y);
  Put(bytes, v.zoom);
  Put(bytes, v.opacity);
  return bytes + image;
}

// The coefficient reader, the redraw of the MCUs under a mark and the writer: what is written
// reads back at the size read.
QString CheckCoefficients(const QByteArray& image, const ImageFuzzValues& v) {
  JpegCoefficientsRead read = JpegCoefficients::Read(image, kLosslessScanLimit);
  if (!read.coefficients) return {};
  JpegCoefficients& coefficients = *read.coefficients;
  const QSize size = coefficients.Size();
  if (qint64{size.width()} * size.height() > kStampedPixels) return {};
  const QRect mark(v.x % 4096, v.y % 4096, qAbs(v.zoom % 512) + 1, qAbs(v.font_size % 512) + 1);
  const QVector<QRect> regions = McuRegions(coefficients, {mark});
  if (McuShare(coefficients, regions) < 0 || McuShare(coefficients, regions) > 1) {
    return QStringLiteral("an MCU share out of 0..1");
  }
  RedrawMcuRegions(coefficients, regions, [&v](QImage& pixels, QPoint) {
    pixels.fill(QColor::fromRgba(static_cast<QRgb>(v.colour) | 0xFF000000u));
  });
  const std::optional<QByteArray> written = coefficients.Write(coefficients.Segments());
  if (!written) return QStringLiteral("coefficients read but not written");
  const JpegCoefficientsRead again = JpegCoefficients::Read(*written, kLosslessScanLimit);
  if (!again.coefficients || again.coefficients->Size() != size) {
    return QStringLiteral("written coefficients do not read back at %1 x %2")
        .arg(size.width())
        .arg(size.height());
  }
  return {};
}

QString FuzzImage(const QByteArray& data) {
  if (data.size() < kImageFuzzValuesSize) return {};
  const ImageFuzzValues v = ReadValues(data);
  const QByteArray image = data.mid(kImageFuzzValuesSize);
  if (NamesAFile(image)) return {};

  if (QString broken = CheckHeaderReaders(image); !broken.isEmpty()) return broken;
  if (QString broken = CheckCoefficients(image, v); !broken.isEmpty()) {
    return broken;
  }

  const QImage decoded = DecodeImageBytes(image);
  const QSize probed(ProbeImageWidth(image), ProbeImageHeight(image));
  if (qint64{probed.width()} * probed.height() > kMaxDecodePixels) {
    return QStringLiteral("the probes give %1 x %2, beyond the decode limit")
        .arg(probed.width())
        .arg(probed.height());
  }
  if (decoded.isNull()) return {};
  // A format that cannot tell its size from the header (ICNS) probes as 0 x 0.
  if (!probed.isEmpty() && probed != decoded.size()) {
    return QStringLiteral("the probes give %1 x %2 for an image that decodes as %3 x %4")
        .arg(probed.width())
        .arg(probed.height())
        .arg(decoded.width())
        .arg(decoded.height());
  }
  if (qint64{decoded.width()} * decoded.height() > kStampedPixels) return {};

  const QString& text = kTexts[v.text_choice % kTexts.size()];
  const QString& family = kFamilies[v.family_choice % kFamilies.size()];
  QString broken = CheckStampResult(
      "TxtToPic",
      TxtToPic(image, family, v.font_size, v.colour, v.style, v.opacity, v.hint, text, v.x, v.y),
      decoded.size());
  if (!broken.isEmpty()) return broken;
  return CheckStampResult(
      "PicToPic", PicToPic(image, image, v.placement, v.x, v.y, v.zoom, v.repeat, v.rotate_flip),
      decoded.size());
}
