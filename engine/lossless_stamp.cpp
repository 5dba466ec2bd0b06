// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/lossless_stamp.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <map>

#include "engine/image_codec.h"
#include "engine/jpeg_coding.h"
#include "engine/jpeg_coefficients.h"
#include "engine/lossless_way.h"
#include "engine/mcu_redraw.h"
#include "engine/photo_facts.h"
#include "engine/prepared_layers.h"
#include "engine/stored_frame.h"

namespace {

LosslessAttempt FullWay(LosslessFallback fallback) { return {std::nullopt, fallback}; }

// The reason a request itself gives for the full way.
LosslessFallback RequestFallback(const StampRequest& request, const OutputEncoding& encoding) {
  if (encoding.lossless == LosslessMode::kNever) return LosslessFallback::kNotAsked;
  LosslessWayFacts facts;
  facts.jpeg_output = request.format == ImageFormat::kJpeg;
  facts.quality_given = encoding.quality && !encoding.keep_jpeg_quality;
  const LosslessFallback way = ChooseLosslessWay(facts);
  if (way != LosslessFallback::kNone) return way;
  if (encoding.subsampling) return LosslessFallback::kSubsamplingGiven;
  return LosslessFallback::kNone;
}

// The pixels of an MCU of the coding, from the header's subsampling.
QSize McuSize(const std::optional<JpegCoding>& coding) {
  switch (coding ? coding->subsampling : ChromaSubsampling::k420) {
    case ChromaSubsampling::k444:
      return {8, 8};
    case ChromaSubsampling::k422:
      return {16, 8};
    case ChromaSubsampling::k420:
      return {16, 16};
    case ChromaSubsampling::k440:
      return {8, 16};
    case ChromaSubsampling::k411:
      return {32, 8};
  }
  return {16, 16};
}

// The share of the photo's MCUs that the areas (stored frame) touch at most, counted with
// overlaps: an estimate from the header, before any coefficient is read.
double EstimatedShare(const QSize& stored, const QSize& mcu, const QVector<QRect>& areas) {
  const QRect image(QPoint(), stored);
  const qint64 across = (stored.width() + mcu.width() - 1) / mcu.width();
  const qint64 down = (stored.height() + mcu.height() - 1) / mcu.height();
  qint64 touched = 0;
  for (const QRect& area : areas) {
    const QRect inside = area & image;
    if (inside.isEmpty()) continue;
    const qint64 columns = inside.right() / mcu.width() - inside.left() / mcu.width() + 1;
    const qint64 rows = inside.bottom() / mcu.height() - inside.top() / mcu.height() + 1;
    touched += columns * rows;
  }
  return across * down > 0 ? static_cast<double>(touched) / static_cast<double>(across * down)
                           : 1.0;
}

// The ICC profile the input's APP2 chunks hold, in their order; empty when they hold none or
// are incomplete.
QByteArray IccProfileOf(const QVector<JpegMarkerSegment>& segments) {
  const QByteArray signature("ICC_PROFILE\0", 12);
  std::map<int, QByteArray> chunks;
  int count = 0;
  for (const JpegMarkerSegment& segment : segments) {
    if (segment.marker != 0xE2 || !segment.payload.startsWith(signature) ||
        segment.payload.size() < 14) {
      continue;
    }
    count = static_cast<unsigned char>(segment.payload[13]);
    chunks[static_cast<unsigned char>(segment.payload[12])] = segment.payload.mid(14);
  }
  if (chunks.empty() || static_cast<int>(chunks.size()) != count) return {};
  QByteArray profile;
  for (const auto& [number, chunk] : chunks) profile += chunk;
  return profile;
}

// A patch of the layers as it lies in the stored frame.
struct StoredPatch {
  QRect area;
  QImage pixels;
};

bool AllGrey(const QVector<StoredPatch>& patches) {
  for (const StoredPatch& patch : patches) {
    for (int y = 0; y < patch.pixels.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(patch.pixels.constScanLine(y));
      for (int x = 0; x < patch.pixels.width(); ++x) {
        if (qRed(line[x]) != qGreen(line[x]) || qGreen(line[x]) != qBlue(line[x])) return false;
      }
    }
  }
  return true;
}

// The coefficients written with the metadata as the full way writes a JPEG's: Photoshop's
// resources first, then EXIF, XMP, IPTC and the profile by the metadata step, then the other
// segments. Notes say what was left out.
Result<EncodedImage> WriteWithMetadata(const JpegCoefficients& coefficients,
                                       const ImageMetadata& metadata, const QByteArray& icc,
                                       const MetadataChoice& choice) {
  QVector<JpegMarkerSegment> photoshop;
  QVector<JpegMarkerSegment> rest;
  if (!choice.strip_metadata) {
    for (const JpegMarkerSegment& segment : metadata.segments) {
      (IsPhotoshopSegment(segment) ? photoshop : rest).append(segment);
    }
  }
  std::optional<QByteArray> written = coefficients.Write(photoshop);
  if (!written) {
    return Failure{FailureKind::kNotEncoded, 0, QStringLiteral("cannot be encoded")};
  }
  EncodedImage encoded;
  encoded.bytes = std::move(*written);
  const Result<void> embedded =
      EmbedImageMetadata(encoded.bytes, metadata, icc, coefficients.Size(), choice);
  if (!embedded) {
    encoded.notes << QStringLiteral("written without its metadata (%1)").arg(embedded.Why().detail);
  }
  InsertAfterAppSegments(encoded.bytes, rest);
  return encoded;
}

}  // namespace

LosslessAttempt StampKeepingJpegCoding(const StampRequest& request, const QByteArray& input,
                                       const ImageMetadata& metadata, const PreparedLayers& layers,
                                       const OutputEncoding& encoding) {
  if (const LosslessFallback asked = RequestFallback(request, encoding);
      asked != LosslessFallback::kNone) {
    return FullWay(asked);
  }
  // The header first: how the photo is stored and turned, and how large its MCUs are.
  QBuffer buffer;
  buffer.setData(input);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  if (!input.startsWith("\xFF\xD8") || reader.format() != "jpeg") {
    return FullWay(LosslessFallback::kNotJpegInput);
  }
  const QSize stored = reader.size();
  if (!stored.isValid()) return FullWay(LosslessFallback::kNotJpegInput);
  if (qint64{stored.width()} * stored.height() > kMaxDecodePixels) {
    return FullWay(LosslessFallback::kTooLarge);
  }
  const StoredFrame frame(stored, reader.transformation());
  const QSize upright = frame.Upright();

  TemplatePhoto photo;
  photo.index = request.number;
  photo.random_key = request.random_key;
  if (layers.HasTemplates()) photo.facts = ReadPhotoFacts(request.input, upright, metadata);
  StampedOutput output;
  output.photo = photo;
  output.cut = layers.CutLayers(upright, photo);
  output.lossless = true;
  if (request.stop_if_cut && !output.cut.isEmpty()) return {output, LosslessFallback::kNone};

  // Where the layers can draw decides before anything is read or drawn.
  QVector<QRect> reaches;
  for (const QRect& reach : layers.Reaches(upright, photo)) reaches.append(frame.ToStored(reach));
  LosslessWayFacts facts;
  facts.share = EstimatedShare(stored, McuSize(ReadJpegCoding(input)), reaches);
  if (ChooseLosslessWay(facts) != LosslessFallback::kNone) return FullWay(ChooseLosslessWay(facts));

  JpegCoefficientsRead read = JpegCoefficients::Read(input, kLosslessScanLimit);
  if (read.fallback == LosslessFallback::kTooManyScans) {
    Failure refused{FailureKind::kTooLarge, 0,
                    QStringLiteral("too many scans (more than %1)").arg(kLosslessScanLimit)};
    return {Result<StampedOutput>(refused), read.fallback};
  }
  if (!read.coefficients) return FullWay(read.fallback);
  JpegCoefficients& coefficients = *read.coefficients;
  if (coefficients.Size() != stored) return FullWay(LosslessFallback::kNotJpegInput);

  // Layers are drawn in the photo's colour space, as onto the decoded photo.
  const QVector<JpegMarkerSegment> segments = coefficients.Segments();
  const QByteArray profile = IccProfileOf(segments);
  const QColorSpace space =
      profile.isEmpty() ? QColorSpace() : QColorSpace::fromIccProfile(profile);
  const std::optional<QVector<LayerPatch>> patches = layers.Patches(upright, space, photo);
  if (!patches) return FullWay(LosslessFallback::kNoMemory);
  QVector<StoredPatch> stored_patches;
  QVector<QRect> areas;
  for (const LayerPatch& patch : *patches) {
    StoredPatch turned{frame.ToStored(QRect(patch.at, patch.pixels.size())),
                       frame.ToStored(patch.pixels, patch.at)};
    if (turned.pixels.isNull()) return FullWay(LosslessFallback::kNoMemory);
    areas.append(turned.area);
    stored_patches.append(std::move(turned));
  }
  if (coefficients.ComponentCount() == 1 && !AllGrey(stored_patches)) {
    return FullWay(LosslessFallback::kColourOnGrey);
  }
  const QVector<QRect> regions = McuRegions(coefficients, areas);
  facts.share = McuShare(coefficients, regions);
  if (ChooseLosslessWay(facts) != LosslessFallback::kNone) return FullWay(ChooseLosslessWay(facts));

  RedrawMcuRegions(coefficients, regions, [&stored_patches](QImage& pixels, QPoint offset) {
    // Opaque 32-bit RGB is premultiplied ARGB already; patches blend onto it source-over.
    pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect region(offset, pixels.size());
    QPainter painter(&pixels);
    for (const StoredPatch& patch : stored_patches) {
      if (patch.area.intersects(region))
        painter.drawImage(patch.area.topLeft() - offset, patch.pixels);
    }
    painter.end();
    pixels.reinterpretAsFormat(QImage::Format_RGB32);
  });

  // The profile as the decoder's colour space gives it to the full way; none when it is invalid.
  const QByteArray icc = space.isValid() ? space.iccProfile() : QByteArray();
  Result<EncodedImage> encoded =
      WriteWithMetadata(coefficients, AsStoredMetadata(metadata), icc, encoding.metadata);
  if (!encoded) return FullWay(LosslessFallback::kNoMemory);
  output.bytes = std::move(encoded->bytes);
  output.notes = encoded->notes;
  for (const QString& dropped : metadata.dropped) {
    output.notes << QStringLiteral("left out %1").arg(dropped);
  }
  return {output, LosslessFallback::kNone};
}
