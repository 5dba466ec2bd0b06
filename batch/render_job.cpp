// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "batch/render_job.h"

#include "document/cut_marks_note.h"
#include "engine/prepared_layers.h"
#include "engine/stamped_output.h"

// FNV-1a 64 of the path: the same on every run and machine (qHash is seeded per process).
quint64 RandomKeyOfPath(const QString& path) {
  quint64 hash = 0xcbf29ce484222325u;
  for (const char byte : path.toUtf8()) {
    // The cast keeps bytes of 0x80 and above from being sign-extended where char is signed;
    // otherwise a non-ASCII path would get another key there. The multiplication wraps modulo
    // 2^64, as the hash needs.
    hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3u;
  }
  return hash;
}

RenderOutcome RenderImageBytes(const RenderJob& job, const PreparedLayers& layers,
                               const OutputEncoding& encoding, bool strict, CanvasMemory* memory,
                               ScratchMemory* scratch) {
  const Result<StampedOutput> stamped = StampImageFile(
      {job.input, job.format, job.number, strict, job.restamp, RandomKeyOfPath(job.input)}, layers,
      encoding, memory, scratch);
  if (!stamped) {
    // Both the words and the whole failure are kept: the note is for display, `failure` for
    // callers that need its kind.
    RenderOutcome failed{false, stamped.Why().detail, 0, {}};
    failed.failure = stamped.Why();
    return failed;
  }
  const StampedOutput& output = *stamped;
  if (output.already_stamped) {
    RenderOutcome skipped{false, QStringLiteral("already stamped with this list"), 0, {}};
    skipped.already_stamped = true;
    return skipped;
  }
  const QString cut = CutMarksNote(layers.Sources(), output.cut);
  // No bytes without a failure means that a cut layer stopped the image, so the note is the cut
  // marks alone and `failure` stays unset.
  if (output.bytes.isEmpty()) return {false, cut, 0, {}};
  QStringList notes = output.notes;
  // The cut remark goes first, before the notes on the output, for example "cut; note 1; note 2".
  if (!cut.isEmpty()) notes.prepend(cut);
  RenderOutcome rendered{false, notes.join(QStringLiteral("; ")), 0, output.bytes};
  rendered.photo = output.photo;
  rendered.lossless = output.lossless;
  rendered.fallback = output.fallback;
  return rendered;
}
