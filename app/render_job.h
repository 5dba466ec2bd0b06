#pragma once

#include <QString>

#include "app/render_plan.h"

class PreparedLayers;

/// What became of one job: written or not, and why (a note may come with a written output).
struct RenderOutcome {
  bool written = false;
  QString note;  ///< the failure's reason, or a remark on a written output
};

/// Decodes the input (upright), draws the layers, encodes it, keeps a JPEG input's EXIF in a JPEG
/// output and writes it to a temporary name renamed into place. Safe on several threads at once
/// (PrepareExifCopy must have run).
RenderOutcome RenderImage(const RenderJob& job, const PreparedLayers& layers, int quality);
