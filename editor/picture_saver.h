// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#pragma once

#include <QString>
#include <QVector>

#include "engine/image_encoder.h"
#include "engine/pass_input.h"
#include "engine/result.h"

/// One save of the window: the main image stamped with the layers and written to `path`.
struct PictureSaveJob {
  QString main_path;
  QVector<PassLayer> layers;  ///< drawn in order at the main image's full size
  QString path;
  ImageFormat format = ImageFormat::kPng;
  StampRecord stamp;  ///< the record that Imarok stamped the picture with this list
};

/// Stamps and encodes the main image as `imarok render` does each input (the same decoder,
/// drawing and encoder, at JPEG quality 95 and the main image's chroma subsampling; a JPEG main
/// image saved as JPEG keeps its own quality and coding, only the blocks under the marks coded
/// again, where it can), with the
/// main image's colour profile and metadata and the job's stamp record (also over a main image
/// that carries one already), then writes it to a temporary file renamed into
/// place, so a failed write leaves any existing file as it was. Safe off the window's thread.
/// A failure says why (in English, as the engine gives it).
Result<void> SaveStampedPicture(const PictureSaveJob& job);
