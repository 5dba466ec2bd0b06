#pragma once

#include <QByteArray>
#include <QString>

#include "app/render_plan.h"

class CanvasMemory;
class PreparedLayers;

/// What became of one job: written or not, and why (a note may come with a written output).
struct RenderOutcome {
  bool written = false;
  QString note;           ///< the failure's reason, or a remark on a written output
  qint64 milliseconds{};  ///< from taking the job to its file being in place (or failing)
};

/// One job's output, encoded and ready to be written; or why there is none.
struct RenderedImage {
  bool ok = false;
  QByteArray bytes;
  QString note;  ///< the failure's reason when not ok, else a remark or nothing
};

/// Decodes the input (upright), draws the layers (caption templates filled in from the input,
/// counted by the job's number) and encodes the result with the input's colour
/// profile and metadata (as the encoding keeps them); metadata blocks of the input that cannot be
/// read are named in the note. A layer that the image shows less than half of is named in the
/// note too, and with `strict` fails the image. The decoded image takes its memory from `memory`
/// when given (one per thread). Safe on several threads at once.
RenderedImage RenderImageBytes(const RenderJob& job, const PreparedLayers& layers,
                               const OutputEncoding& encoding, bool strict = false,
                               CanvasMemory* memory = nullptr);
