// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "editor/picture_saver.h"

#include "engine/atomic_file.h"
#include "engine/jpeg_quality.h"
#include "engine/output_encoding.h"
#include "engine/prepared_layers.h"
#include "engine/stamped_output.h"

Result<void> SaveStampedPicture(const PictureSaveJob& job) {
  const PreparedLayers layers(job.layers);
  OutputEncoding encoding;
  encoding.quality = kWindowSaveJpegQuality;
  // A JPEG saved as JPEG keeps its coding: only the blocks under the marks change.
  encoding.keep_jpeg_quality = true;
  encoding.metadata.stamp = job.stamp;
  StampRequest request;
  request.input = job.main_path;
  request.format = job.format;
  request.restamp = true;  // asked for by hand
  const Result<StampedOutput> output = StampImageFile(request, layers, encoding);
  if (!output) return output.Why();
  const Result<WriteResult> written =
      WriteFileAtomically(job.path, output->bytes, CommitMode::kReplace);
  if (!written) return written.Why();
  return {};
}
