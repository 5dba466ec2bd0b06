// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

#include "engine/image_metadata.h"

/// What a caption template can say about one photo; empty texts where the photo says nothing.
struct PhotoFacts {
  QString file_name;  ///< without its folder
  QSize size;         ///< the decoded image's, upright
  QDateTime taken;    ///< EXIF date taken, else the file's modification time; else invalid
  QString camera;     ///< make and model, the make left out where the model names it
  QString lens;
  QString iso;       ///< "200"
  QString f_number;  ///< "2.8"
  QString exposure;  ///< "1/250", or seconds: "2.5"
  QString focal;     ///< millimetres: "50", "4.2"
  QString artist;
  QString copyright;
};

/// The facts of the photo at `path`, decoded at `size`, from its metadata (ReadImageMetadata).
/// An EXIF date in another form than the standard "YYYY:MM:DD HH:MM:SS" counts as absent.
PhotoFacts ReadPhotoFacts(const QString& path, const QSize& size, const ImageMetadata& metadata);
