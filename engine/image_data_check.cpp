// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "engine/image_data_check.h"

#include "engine/gif_data_check.h"
#include "engine/icns_data_check.h"
#include "engine/jpeg_data_check.h"
#include "engine/png_data_check.h"

// Chooses the structural check by the data's leading signature: PNG, JPEG, GIF or ICNS. Data that
// starts otherwise is passed as plausible without being examined, which leaves the verdict to its
// decoder.
ImageDataVerdict CheckImageData(QByteArrayView data) {
  if (data.startsWith(QByteArrayView("\x89PNG\r\n\x1A\n", 8))) return CheckPngData(data);
  if (data.startsWith(QByteArrayView("\xFF\xD8\xFF", 3))) return CheckJpegData(data);
  if (IsGifData(data)) return CheckGifData(data);
  if (data.startsWith("icns")) return CheckIcnsData(data);
  return ImageDataVerdict::kPlausible;
}
