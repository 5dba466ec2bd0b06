// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/photo_facts.h"

#include <QFileInfo>
#include <cmath>

namespace {

// A number as captions write it: at most `decimals` places, no trailing zeros.
QString Short(double value, int decimals) {
  QString text = QString::number(value, 'f', decimals);
  // Without this check 100 at 0 decimals would lose its own zeros and read 1. With it, 50.0
  // becomes 50. and then 50.
  if (text.contains('.')) {
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
  }
  return text;
}

QString Number(const ImageMetadata& metadata, const char* key, int decimals) {
  const std::optional<double> value = ExifNumber(metadata, key);
  // A missing, zero or negative value gives an empty text.
  return value && *value > 0 ? Short(*value, decimals) : QString();
}

QString Exposure(const ImageMetadata& metadata) {
  const std::optional<double> seconds = ExifNumber(metadata, "Exif.Photo.ExposureTime");
  // Zero must not get past here, as the value is the divisor below.
  if (!seconds || *seconds <= 0) return {};
  if (*seconds >= 1) return Short(*seconds, 1);
  // Shorter than a second is written as a fraction: 0.008 gives 1/125.
  return QStringLiteral("1/%1").arg(std::llround(1 / *seconds));
}

QString Camera(const ImageMetadata& metadata) {
  const QString make = ExifText(metadata, "Exif.Image.Make");
  const QString model = ExifText(metadata, "Exif.Image.Model");
  const QString brand = make.section(' ', 0, 0);
  // Avoids naming the brand twice. With make "Acme Optics", model "ACME X1" stands alone, while
  // model "X1" gives "Acme Optics X1". Without a model the make is used as it is.
  if (model.isEmpty() || brand.isEmpty() || model.contains(brand, Qt::CaseInsensitive)) {
    return model.isEmpty() ? make : model;
  }
  return make + ' ' + model;
}

QDateTime Taken(const QString& path, const ImageMetadata& metadata) {
  // In order of preference: the first tag that parses wins.
  for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized"}) {
    const QDateTime taken =
        QDateTime::fromString(ExifText(metadata, key), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    // A missing or malformed tag parses to an invalid time and the loop moves on; when both fail,
    // the file's modification time is used.
    if (taken.isValid()) return taken;
  }
  return QFileInfo(path).lastModified();
}

}  // namespace

PhotoFacts ReadPhotoFacts(const QString& path, const QSize& size, const ImageMetadata& metadata) {
  PhotoFacts facts;
  facts.file_name = QFileInfo(path).fileName();
  facts.size = size;
  facts.taken = Taken(path, metadata);
  facts.camera = Camera(metadata);
  facts.lens = ExifText(metadata, "Exif.Photo.LensModel");
  facts.iso = Number(metadata, "Exif.Photo.ISOSpeedRatings", 0);
  facts.f_number = Number(metadata, "Exif.Photo.FNumber", 1);
  facts.exposure = Exposure(metadata);
  facts.focal = Number(metadata, "Exif.Photo.FocalLength", 1);
  facts.artist = ExifText(metadata, "Exif.Image.Artist");
  facts.copyright = ExifText(metadata, "Exif.Image.Copyright");
  return facts;
}
